/*
 * Base of the login and registration dialogs. It builds a centred form with an unseen browser,
 * offers helpers for edits, labels, checks and wrapping message boxes, and keeps a name-to-control
 * map for tests. The AccountRequest member drives the exchange through the host callbacks here
 * (Navigate, StopNavigation and the reply timer). The window procedure and browser events feed
 * results back to it: the timer's expiry, the top document's HTML and navigation errors. Closing
 * destroys the window at once, and both OnClosed and the destructor close the request.
 */
#include "client/win32/windows/account_dialog.h"
#include "common/win32/quick_close.h"

#include <algorithm>

#include "client/win32/chrome/skin_image.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {

namespace {
constexpr UINT_PTR kTimerReply = 1;
}

// Loaded once on first call and kept for the whole process: the skin's cursor file, else the
// system hand.
HCURSOR HandCursor() {
  static HCURSOR cursor = [] {
    auto c = static_cast<HCURSOR>(::LoadImageW(nullptr, SkinPath(L"Cur\\harrow.cur").c_str(), IMAGE_CURSOR, 0, 0,
                                               LR_LOADFROMFILE));
    return c ? c : ::LoadCursorW(nullptr, IDC_HAND);
  }();
  return cursor;
}

AccountDialog::~AccountDialog() { request_.Close(); }

bool AccountDialog::CreateAccountForm(HWND owner, int width, int height, const wchar_t* background,
                                      const wchar_t* title) {
  title_ = title;
  RECT o{0, 0, 0, 0};
  if (owner) ::GetWindowRect(owner, &o);
  // Half the size difference: an 800x600 owner and a 300x200 dialog give left 250 and top 200.
  const int left = ((o.right - o.left) - width) / 2, top = ((o.bottom - o.top) - height) / 2;
  if (!CreateForm(owner, width, height, left, top, background, WS_EX_CONTROLPARENT, title)) return false;
  if (!wb_.Create(hwnd_, RECT{0, 0, 200, 100}, false)) return false;
  // Routes the browser's events to OnDocumentComplete and OnNavigateError.
  wb_.SetEvents(this);
  return true;
}

void AccountDialog::Show() {
  if (!hwnd_) return;
  ::ShowWindow(hwnd_, SW_SHOW);
  ::SetForegroundWindow(hwnd_);
  if (HWND first = ::GetNextDlgTabItem(hwnd_, nullptr, FALSE)) ::SetFocus(first);  // typing starts in the name
  LogEvent(L"dialog-open " + title_);
}

HWND AccountDialog::MakeEdit(int id, int x, int y, int w, int h, bool password, int limit) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | (password ? ES_PASSWORD : 0);
  HWND e = ::CreateWindowExW(0, L"EDIT", L"", style, x, y, w, h, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(13)), TRUE);
  if (password) ::SendMessageW(e, EM_SETPASSWORDCHAR, L'*', 0);
  if (limit > 0) ::SendMessageW(e, EM_SETLIMITTEXT, limit, 0);
  return e;
}

HWND AccountDialog::MakeLabel(const std::wstring& text, int x, int y, int w, int h, bool bold, bool notify) {
  // SS_NOTIFY makes the static report clicks to the form; labels get no control id.
  HWND l = ::CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | (notify ? SS_NOTIFY : 0), x, y, w, h,
                             hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(l, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(13, bold)), TRUE);
  return l;
}

HWND AccountDialog::MakeCheck(const std::wstring& text, int x, int y, int w, bool checked) {
  HWND c = ::CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, x, y, w,
                             20, hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont(12)), TRUE);
  ::SendMessageW(c, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  return c;
}

HWND AccountDialog::MakeMessageBox(int x, int y, int w, int h, HFONT font) {
  HWND e = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, x,
                             y, w, h, hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return e;
}

void AccountDialog::SetMessageText(HWND box, std::u16string_view text) {
  if (!box) return;
  ::ShowScrollBar(box, SB_VERT, FALSE);
  ::SetWindowTextW(box, ToWide(std::u16string(text)).c_str());
  // The lines the box shows whole, against the lines the text wraps into.
  HDC dc = ::GetDC(box);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(box, dc);
  RECT rc{};
  ::SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
  // Counts the whole lines that fit. A 60-px text rectangle with a 15-px font shows 4, so text
  // that wraps into 5 lines gets the bar; a zero font height counts as one line.
  const int shown = tm.tmHeight > 0 ? std::max(1, static_cast<int>((rc.bottom - rc.top) / tm.tmHeight)) : 1;
  const auto lines = static_cast<int>(::SendMessageW(box, EM_GETLINECOUNT, 0, 0));
  if (lines > shown) ::ShowScrollBar(box, SB_VERT, TRUE);  // the text wraps again in the narrower box
  ::SendMessageW(box, EM_SETSEL, 0, 0);
  ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

HWND AccountDialog::Named(const wchar_t* name, HWND control) {
  // Registering a name again replaces the earlier control.
  named_[name] = control;
  return control;
}

HWND AccountDialog::Control(std::wstring_view name) const {
  // The transparent std::less<> lets the string_view be looked up without building a wstring.
  const auto it = named_.find(name);
  return it == named_.end() ? nullptr : it->second;
}

void AccountDialog::SetLabel(HWND label, const wchar_t* name, std::u16string_view text) {
  const std::wstring w = ToWide(std::u16string(text));
  ::SetWindowTextW(label, w.c_str());
  LogEvent(std::wstring(L"label ") + name + L" " + w);
}

std::u16string AccountDialog::Text(HWND edit) {
  const int n = ::GetWindowTextLengthW(edit);
  // Leaves room for the terminating NUL that GetWindowTextW writes; the string is then cut to the
  // count actually copied.
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  s.resize(static_cast<size_t>(::GetWindowTextW(edit, s.data(), n + 1)));
  return FromWide(s);
}

bool AccountDialog::Checked(HWND check) { return ::SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void AccountDialog::PaintTitle(HDC dc) {
  ::SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = ::SelectObject(dc, UiFont(13, true));
  ::SetTextColor(dc, background_ ? RGB(35, 35, 35) : RGB(255, 255, 255));
  RECT title{12, 6, 300, 26};
  ::DrawTextW(dc, title_.c_str(), -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(dc, old);
}

bool AccountDialog::RouteKey(MSG& msg) {
  if (!hwnd_ || (msg.hwnd != hwnd_ && !::IsChild(hwnd_, msg.hwnd))) return false;
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return false;
  // Only Enter and Tab go to IsDialogMessageW, so every other key reaches the focused control
  // unchanged.
  if (msg.wParam != VK_RETURN && msg.wParam != VK_TAB) return false;
  return ::IsDialogMessageW(hwnd_, &msg) != FALSE;
}

LRESULT AccountDialog::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kTimerReply) {
    request_.OnReplyTimeout();
    return 0;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
    Submit();  // Enter in any field
    return 0;
  }
  if (msg == WM_CLOSE) {
    DestroyTopLevelNow(hwnd_);
    return 0;
  }
  return FormWindow::Handle(msg, wParam, lParam);
}

void AccountDialog::OnClosed() {
  request_.Close();
  LogEvent(L"dialog-close " + title_);
}

#if ZUVO_HAVE_BROWSER
void AccountDialog::OnDocumentComplete(const std::wstring&, int frameIndex) {
  // Frame completions are ignored; only the top document's whole HTML is handed to the request as
  // the reply.
  if (frameIndex != zuvo::browser::kTopDocument) return;
  request_.OnDocumentComplete(FromWide(wb_.OuterHtml()));
}

void AccountDialog::OnNavigateError(const std::wstring&, int) { request_.OnNavigateError(); }
#endif

void AccountDialog::Navigate(const std::u16string& url) {
#if ZUVO_HAVE_BROWSER
  // Name and password travel in the address: none of it may stay in the
  // browser's history or cache.
  wb_.NavigateUnrecorded(ToWide(url));
#else
  (void)url;
  // Without a browser, the request is told of a navigation error at once, so it ends instead of
  // waiting for the reply timer.
  request_.OnNavigateError();
#endif
}

void AccountDialog::StopNavigation() { wb_.Stop(); }

void AccountDialog::StartReplyTimer(unsigned ms) {
  // Setting the same timer id again restarts it, so at most one reply timer is pending; with no
  // window, nothing is started.
  if (hwnd_) ::SetTimer(hwnd_, kTimerReply, ms, nullptr);
}

void AccountDialog::StopReplyTimer() {
  if (hwnd_) ::KillTimer(hwnd_, kTimerReply);
}

}  // namespace zuvo::client
