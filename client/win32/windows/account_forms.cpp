// The account dialogs' one instance each, how they open, and their keys.
#include <memory>

#include "client/win32/windows/account_dialog.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/chrome/window_class.h"

namespace zuvo::client {

namespace {
// Posting kMsgOpen to a message-only window defers opening a dialog until the current event has
// returned; wParam carries the AccountDialogKind.
constexpr wchar_t kOpenerClass[] = L"ZuvoAccountOpener";
constexpr UINT kMsgOpen = WM_APP + 61;

// One slot per dialog; a closed dialog's object stays in its slot until the next Open replaces it.
std::unique_ptr<AccountDialog> gLogin, gRegister;

// A dialog counts as open only while its window still exists, so a slot holding a destroyed window
// reads as closed.
bool IsOpen(const std::unique_ptr<AccountDialog>& d) { return d && d->hWnd() && ::IsWindow(d->hWnd()); }

bool BringUp(const std::unique_ptr<AccountDialog>& d) {
  if (!IsOpen(d)) return false;
  ::ShowWindow(d->hWnd(), SW_SHOW);
  ::SetForegroundWindow(d->hWnd());
  return true;
}

// Messages other than kMsgOpen go to the default procedure, and a kMsgOpen that arrives with no
// main frame window is dropped; a kind outside the three cases matches no branch and opens
// nothing.
LRESULT CALLBACK OpenerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kMsgOpen) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  MainFrm* main = MainFrm::Instance();
  if (!main || !main->hWnd()) return 0;
  try {
    switch (static_cast<AccountDialogKind>(wParam)) {
      case AccountDialogKind::kLogin: ShowLoginDialog(*main); break;
      case AccountDialogKind::kRegisterModal: ShowRegisterDialog(*main, true); break;
      case AccountDialogKind::kRegisterModeless: ShowRegisterDialog(*main, false); break;
    }
  } catch (...) {
    // No exception crosses the window procedure.
  }
  return 0;
}

// The window is made on first use and made again if it was destroyed; when class registration
// fails this returns null and OpenAccountDialogSoon posts nothing.
HWND Opener() {
  static HWND opener = nullptr;
  if (opener && ::IsWindow(opener)) return opener;
  if (!RegisterClassOnce(kOpenerClass, OpenerProc, nullptr)) return nullptr;
  opener = ::CreateWindowExW(0, kOpenerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  return opener;
}

// A closed dialog is freed here, outside its own window procedure.
bool Open(std::unique_ptr<AccountDialog>& slot, std::unique_ptr<AccountDialog> (*make)(), MainFrm& main) {
  // False both when an open dialog was only brought forward and when Load fails, so the callers
  // show and run nothing new in either case.
  if (BringUp(slot)) return false;
  slot = make();
  if (!slot->Load(main.hWnd())) {
    slot.reset();
    return false;
  }
  return true;
}
}  // namespace

void ShowLoginDialog(MainFrm& main) {
  if (!Open(gLogin, MakeLoginDialog, main)) return;
  AccountDialog* dialog = gLogin.get();
  dialog->Show();
  dialog->RunModal();
}

void ShowRegisterDialog(MainFrm& main, bool modal) {
  if (!Open(gRegister, MakeRegisterDialog, main)) return;
  AccountDialog* dialog = gRegister.get();
  dialog->Show();
  if (modal) dialog->RunModal();
}

void OpenAccountDialogSoon(AccountDialogKind kind) {
  if (HWND opener = Opener()) ::PostMessageW(opener, kMsgOpen, static_cast<WPARAM>(kind), 0);
}

// Login is asked first, then register; the first open dialog that uses the key ends the search.
bool RouteAccountDialogKey(MSG& msg) {
  for (auto* slot : {&gLogin, &gRegister})
    if (IsOpen(*slot) && (*slot)->RouteKey(msg)) return true;
  return false;
}

}  // namespace zuvo::client
