// Zuvo.exe: SubMain.Main fills the settings and shows the main window; the
// program then lives on the window message loop.
#include <windows.h>
#include <commctrl.h>

#include "client/core/settings.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/services/process_settings.h"
#include "common/win32/quick_close.h"

namespace zuvo::client::SubMain {

int Main() {
  gSettings = LoadProcessSettings();
  MainFrm main;
  int exitCode = 0;
  if (!main.Form_Load(exitCode)) return exitCode;  // 0: the running copy took the request
  MSG m;
  while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (RouteAccountDialogKey(m)) continue;  // Enter and Tab in an account dialog
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  return 0;
}

}  // namespace zuvo::client::SubMain

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  ::OleInitialize(nullptr);
  int code = 1;
  try {
    code = zuvo::client::SubMain::Main();
  } catch (...) {
    code = 3;
  }
  // The window is gone by now; the tray icon goes before the process does
  // (Wine's stand-in tray answers a removal only after about 2 s).
  zuvo::FinishTrayIconRemovals(10000);
  ::OleUninitialize();
  return code;
}
