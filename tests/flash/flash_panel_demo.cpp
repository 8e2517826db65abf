// Shows Flash stand-in panels in their states, for a screenshot:
//   flash_panel_demo.exe <existing movie path> <ready file> [seconds]
// Writes <ready file> once the window is painted, then stays up for the time given.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/flash/flash_player.h"

using zuvo::flash::CreateStandInFlashPlayer;
using zuvo::flash::FlashPlayerOptions;
using zuvo::flash::IFlashPlayer;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 3) return 2;
  std::wstring movie = argv[1], ready = argv[2];
  int seconds = argc > 3 ? _wtoi(argv[3]) : 10;

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"FlashPanelDemo";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Flash 面板", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20,
                                1000, 720, nullptr, nullptr, instance, nullptr);
  std::vector<std::unique_ptr<IFlashPlayer>> panels;
  auto add = [&](int x, int y, int w, int h) {
    FlashPlayerOptions o;
    o.bounds = {x, y, x + w, y + h};
    panels.push_back(CreateStandInFlashPlayer(window, o));
    return panels.back().get();
  };
  // The game tab's sequence: loader movie, the game, playing, no menu, exact fit.
  IFlashPlayer* game = add(10, 10, 480, 320);
  game->LoadMovie(0, L"C:\\Zuvo\\Games\\2.swf");
  game->LoadMovie(0, movie);
  game->put_Playing(true);
  game->put_Menu(false);
  game->put_ScaleMode(2);
  // Fit-mode button pressed: show all.
  IFlashPlayer* showAll = add(500, 10, 480, 320);
  showAll->LoadMovie(0, movie);
  showAll->put_ScaleMode(0);
  // A downloaded game whose file is gone.
  IFlashPlayer* missing = add(10, 340, 480, 320);
  missing->LoadMovie(0, L"C:\\Zuvo\\Games\\熊猫 跳跳.swf");
  missing->put_Playing(true);
  missing->put_ScaleMode(2);
  // An online game (address with "?Zuvo"), stopped.
  IFlashPlayer* online = add(500, 340, 480, 320);
  online->LoadMovie(0, L"http://127.0.0.1:8765//tarnel/swf/racer.swf?Zuvo");
  online->put_Playing(false);
  online->put_ScaleMode(2);

  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetTimer(window, 1, 700, nullptr);
  SetTimer(window, 2, seconds * 1000, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.wParam == 1) {
      KillTimer(window, 1);
      HANDLE f = CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      CloseHandle(f);
      continue;
    }
    if (msg.message == WM_TIMER && msg.wParam == 2) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  panels.clear();
  DestroyWindow(window);
  LocalFree(argv);
  return 0;
}
