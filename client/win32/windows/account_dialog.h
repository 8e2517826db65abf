#pragma once
// What the login and registration dialogs share: a borderless skinned form
// with an unseen browser that sends the one account request, the reply
// time-out, Enter/Tab handling and the test log of what they show.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/account_request.h"
#include "client/win32/windows/browser_page.h"
#include "client/win32/windows/form_window.h"

namespace zuvo::client {

class AccountDialog : public FormWindow, public BrowserEvents, protected IAccountRequestHost {
 public:
  explicit AccountDialog(bool disablesInputs) : request_(*this, disablesInputs) {}
  ~AccountDialog() override;
  // Makes the window (hidden) centred over the owner.
  [[nodiscard]] virtual bool Load(HWND owner) = 0;
  void Show();
  const std::wstring& Title() const { return title_; }
  // Enter and Tab for this dialog's controls; true when the message was used.
  bool RouteKey(MSG& msg);
  // A control by the name the form gives it ("lb_PassWord1", "Lberror"...),
  // null when there is none; and the message shown as a portal reply would
  // be. For the tests that measure texts against their boxes.
  HWND Control(std::wstring_view name) const;
  void ShowReplyMessage(std::u16string_view text) { ShowMessage(text); }

#if ZUVO_HAVE_BROWSER
  void OnDocumentComplete(const std::wstring& url, int frameIndex) override;
  void OnNavigateError(const std::wstring& url, int statusCode) override;
#endif

 protected:
  [[nodiscard]] bool CreateAccountForm(HWND owner, int width, int height, const wchar_t* background,
                                       const wchar_t* title);
  HWND MakeEdit(int id, int x, int y, int w, int h, bool password, int limit = 0);
  HWND MakeLabel(const std::wstring& text, int x, int y, int w, int h, bool bold = false, bool notify = false);
  HWND MakeCheck(const std::wstring& text, int x, int y, int w, bool checked);
  // A read-only box for a portal message of any length: wrapped, with a
  // scroll bar only when the text needs more lines than the box shows.
  HWND MakeMessageBox(int x, int y, int w, int h, HFONT font);
  static void SetMessageText(HWND box, std::u16string_view text);
  HWND Named(const wchar_t* name, HWND control);  // registers the control's name; returns it
  // Sets a label's text and writes "label <name> <text>" to the test log.
  void SetLabel(HWND label, const wchar_t* name, std::u16string_view text);
  static std::u16string Text(HWND edit);
  static bool Checked(HWND check);
  void PaintTitle(HDC dc);

  virtual void Submit() = 0;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnClosed() override;

  // IAccountRequestHost (the rest is the dialog's own)
  void Navigate(const std::u16string& url) override;
  void StopNavigation() override;
  void StartReplyTimer(unsigned ms) override;
  void StopReplyTimer() override;

  AccountRequest request_;
  BrowserPage wb_;
  std::wstring title_;
  std::map<std::wstring, HWND, std::less<>> named_;
};

HCURSOR HandCursor();

std::unique_ptr<AccountDialog> MakeLoginDialog();
std::unique_ptr<AccountDialog> MakeRegisterDialog();

}  // namespace zuvo::client
