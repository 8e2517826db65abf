// tray_click.exe: sends the client's main window what a left click on its
// tray icon sends (the tray callback message, icon id 0, WM_LBUTTONUP). The
// end-to-end runs have no notification area to click.
#include <windows.h>

int main() {
  constexpr UINT kTrayCallbackMessage = 0x47B;
  HWND main = ::FindWindowW(L"ZuvoMainFrm", nullptr);
  if (!main) return 1;
  return ::PostMessageW(main, kTrayCallbackMessage, 0, WM_LBUTTONUP) ? 0 : 2;
}
