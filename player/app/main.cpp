// Pondrix.exe: the web-game player. The whole command line after the program
// name is the address of the first game; the window then lives on the
// message loop and takes further games by DDE.
#include <windows.h>
#include <commctrl.h>

#include "common/win32/wide.h"
#include "player/core/command_line.h"
#include "player/win32/web_main_frm.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  ::OleInitialize(nullptr);
  int code = 0;
  try {
    // The runtime's argument splitting would drop quotes and blanks that
    // belong to the address.
    const std::u16string url = zuvo::player::GameUrlFromCommandLine(zuvo::FromWide(::GetCommandLineW()));
    zuvo::player::WebMainFrm frm;
    if (frm.Form_Load(url)) {
      MSG m;
      while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
      }
    }
  } catch (...) {
    code = 3;
  }
  ::OleUninitialize();
  return code;
}
