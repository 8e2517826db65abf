// How long the client's windows take to react where Wine (with no window
// manager) holds a shown top-level window: the Flash tab's full-screen
// toggle in the main window, closing the About box, the settings dialog, the
// login dialog and a message box, hiding to the tray and 安全退出. Each is
// timed in the real client code and set against a bare window: its plain
// destroy (Wine's hold) and its toggle to full screen and back. Run under
// Wine by run_client_bench.sh with a copy of the product folder.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "client/core/settings.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/services/msqlite.h"
#include "common/win32/quick_close.h"
#include "wide.h"

using namespace zuvo;
using namespace zuvo::client;

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs the messages waiting now, then those that come for `ms` more.
void PumpFor(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  MSG m;
  do {
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    if (ms > 0) ::Sleep(5);
  } while (Clock::now() < end);
}

// A modal window is closed by a timer while its own loop runs: the time from
// the close request to the call's return.
Clock::time_point gCloseAsked;
void CALLBACK CloseActive(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  HWND active = ::GetActiveWindow();
  gCloseAsked = Clock::now();
  wchar_t cls[16] = {};
  ::GetClassNameW(active, cls, 16);
  if (::lstrcmpW(cls, L"#32770") == 0) ::PostMessageW(active, WM_COMMAND, IDOK, 0);
  else ::PostMessageW(active, WM_CLOSE, 0, 0);
}
double TimeModalClose(const std::function<void()>& show) {
  ::SetTimer(nullptr, 0, 700, CloseActive);
  show();
  return Seconds(Clock::now() - gCloseAsked);
}

// The tool of a tooltip window of this thread whose tip reads `text`.
HWND gFound = nullptr;
const wchar_t* gWanted = nullptr;
BOOL CALLBACK FindTool(HWND w, LPARAM) {
  wchar_t cls[64] = {};
  ::GetClassNameW(w, cls, 64);
  if (::lstrcmpW(cls, TOOLTIPS_CLASSW) != 0) return TRUE;
  for (LRESULT i = 0; i < ::SendMessageW(w, TTM_GETTOOLCOUNT, 0, 0); ++i) {
    wchar_t text[256] = L"";
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V1_SIZE;
    ti.lpszText = text;
    if (::SendMessageW(w, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti)) &&
        ::lstrcmpW(text, gWanted) == 0 && (ti.uFlags & TTF_IDISHWND))
      gFound = reinterpret_cast<HWND>(ti.uId);
  }
  return TRUE;
}
HWND ButtonWithTip(const wchar_t* tip) {
  gFound = nullptr;
  gWanted = tip;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindTool, 0);
  return gFound;
}

// A click as the user makes it: the pointer rests on the button until its
// tip shows, then presses; timed until the click's work is done.
double TimeClick(HWND button) {
  RECT r{};
  ::GetWindowRect(button, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The key help lies over the toolbar at first; the user uncovers it (the
  // trigger button) before reaching the toolbar's buttons.
  for (HWND over = ::WindowFromPoint(centre); over && over != button && ::IsChild(::GetAncestor(button, GA_ROOT), over) &&
                                              !::IsChild(over, button);
       over = ::WindowFromPoint(centre))
    ::ShowWindow(over, SW_HIDE);
  ::SetCursorPos(centre.x, centre.y);
  PumpFor(1500);
  if (::WindowFromPoint(centre) != button) std::printf("(the button is not under the pointer)\n");
  const POINT inside{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
  const LPARAM at = MAKELPARAM(inside.x, inside.y);
  ::SendMessageW(button, WM_MOUSEMOVE, 0, at);
  const auto t0 = Clock::now();
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(button, WM_LBUTTONUP, 0, at);
  PumpFor(0);
  return Seconds(Clock::now() - t0);
}

LRESULT CALLBACK BareProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }
HWND BareWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"ZuvoBenchBare";
  ::RegisterClassW(&wc);
  HWND w = ::CreateWindowExW(0, wc.lpszClassName, L"bare", WS_POPUP, 100, 100, 801, 589, nullptr, nullptr,
                             wc.hInstance, nullptr);
  ::ShowWindow(w, SW_SHOW);
  ::SetForegroundWindow(w);
  PumpFor(300);
  return w;
}

void Line(const char* what, double s, double base, const char* against) {
  std::printf("%-44s %6.3f s  (%.2f of %s; goal < 0.3 s) %s\n", what, s, s / base, against, s < 0.3 ? "ok" : "SLOW");
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::printf("usage: client_window_bench.exe PROGRAM_FOLDER\n");
    return 2;
  }
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  ::OleInitialize(nullptr);
  std::wstring folder = argv[1];
  if (folder.back() != L'\\') folder += L'\\';
  gSettings = InitSettings(FromWide(folder), u"http://127.0.0.1:9/");

  // The bare window: Wine's hold on a plain destroy, and a plain toggle.
  HWND bare = BareWindow();
  auto t0 = Clock::now();
  ::SetWindowPos(bare, nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER);
  PumpFor(0);
  ::SetWindowPos(bare, nullptr, 100, 100, 801, 589, SWP_NOZORDER);
  PumpFor(0);
  const double bareToggle = Seconds(Clock::now() - t0) / 2;
  t0 = Clock::now();
  ::DestroyWindow(bare);
  const double bareHold = Seconds(Clock::now() - t0);
  std::printf("bare window: plain destroy %.3f s (Wine's hold), toggle to full screen %.3f s\n", bareHold, bareToggle);

  MainFrm main;
  int exitCode = 0;
  if (!main.Form_Load(exitCode)) {
    std::printf("the main window did not come up (%d)\n", exitCode);
    return 1;
  }
  PumpFor(1500);

  main.OpenFlashTab(L"方块消除", L"", L"Games\\2.swf");
  PumpFor(1500);
  if (HWND pop = ButtonWithTip(L"全屏")) {
    const double on = TimeClick(pop);
    const bool full = main.fullScreenFlag == L"1";
    const double off = TimeClick(pop);
    const double toggle = std::max(on, off);
    Line(full ? "Flash tab full screen in the main window" : "Flash tab full screen (DID NOT TOGGLE)", toggle,
         std::max(bareToggle, 0.001), "a bare toggle");
  } else {
    std::printf("the Flash tab's full-screen button was not found\n");
  }

  Line("closing the About box", TimeModalClose([&] { ShowAboutBox(main); }), bareHold, "the hold");
  Line("closing the settings dialog", TimeModalClose([&] { ShowSettingsDialog(main); }), bareHold, "the hold");
  Line("closing the login dialog", TimeModalClose([&] { ShowLoginDialog(main); }), bareHold, "the hold");
  Line("closing a message box",
       TimeModalClose([&] { MessageBoxNow(main.hWnd(), L"收藏成功", L"Zuvo盒子", MB_OK); }), bareHold, "the hold");

  // × with 关闭是最小化到托盘 on: the window goes to the tray, then comes back.
  if (AppCatalog().writeClose(1) == OpStatus::kOk) {
    // The reaction is the time until the window is off the screen: hidden, or
    // shown with an empty region while the real hide waits its turn.
    t0 = Clock::now();
    main.W_Close_Click();
    const double offScreen = Seconds(Clock::now() - t0);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const bool gone = !::IsWindowVisible(main.hWnd()) || ::GetWindowRgn(main.hWnd(), region) == NULLREGION;
    ::DeleteObject(region);
    PumpFor(0);
    const double hidden = Seconds(Clock::now() - t0);
    Line(gone ? "hiding to the tray (×, close to tray on)" : "hiding to the tray (STILL SHOWN)", offScreen, bareHold,
         "the hold");
    std::printf("  hidden%s after %.3f s (the window's thread waits out the hold, the window already off the screen)\n",
                ::IsWindowVisible(main.hWnd()) ? " (NOT)" : "", hidden);
    main.ShowRestore();
    PumpFor(1000);
  } else {
    std::printf("the close setting could not be written: no hide-to-tray figure\n");
  }

  t0 = Clock::now();
  main.Menu_Close_Click();
  MSG m;
  while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
  Line("安全退出 (to the end of the message loop)", Seconds(Clock::now() - t0), bareHold, "the hold");
  return 0;
}
