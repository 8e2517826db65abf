// U_Login: logs in to a portal account through an unseen browser and can
// remember the login in the catalogue's Users table.
#include <algorithm>
#include <memory>

#include "client/core/remembered_login.h"
#include "client/core/url_builders.h"
#include "client/win32/windows/account_dialog.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/win32/windows/library_page.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/services/msqlite.h"
#include "client/win32/services/secret_protect_dpapi.h"
#include "client/win32/chrome/skin_button.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {

namespace {
// The dialog's client size in pixels; the top-right close button (kWidth - 26) and the button
// footer are placed from it.
constexpr int kWidth = 334, kHeight = 227;
// Control ids of the two edits; Handle matches the name edit by its id to run the remembered-login
// lookup.
constexpr int kIdUserName = 301, kIdPassWord = 302;
// Picerror: 2450 twips from the top, the message picture's size. Lberror
// lies right of its mark, as many whole lines high as the picture holds.
constexpr RECT kPicerror{17, 2450 / 15, 17 + 300, 2450 / 15 + 30};
// The message box starts 34 pixels right of the picture's left edge, leaving room for its mark,
// and ends 4 short of its right edge: 51 to 313.
constexpr int kLberrorLeft = kPicerror.left + 34, kLberrorRight = kPicerror.right - 4;
// The grey footer of Login_bg.gif (its last 32 rows) carries the buttons;
// Picerror ends above its top line.
constexpr int kFooterTop = kHeight - 32, kButtonTop = kFooterTop + 4;
// Compile-time check that the picture clears the footer: its bottom 193 (163 + 30) lies above the
// footer top 195 (227 - 32).
static_assert(kPicerror.bottom < kFooterTop);
// These colours match the picture; when LoginError_bg.bmp fails to load, Load, WM_CTLCOLORSTATIC
// and PaintForm all fall back to the same pale fill instead.
constexpr COLORREF kLberrorBack = RGB(253, 241, 239), kLberrorInk = RGB(190, 30, 30);

class U_Login final : public AccountDialog {
 public:
  U_Login() : AccountDialog(true) {}

  // Builds the skinned form, then the hidden message area, the two labelled edits, two check
  // boxes, two links and three skin buttons; it returns false only when the base form cannot be
  // made.
  bool Load(HWND owner) override {
    if (!CreateAccountForm(owner, kWidth, kHeight, L"Login_bg.gif", L"登录")) return false;
    picerrorImage_ = LoadSkinImage(SkinPath(L"LoginError_bg.bmp"));
    // The brush must match the background colour set in WM_CTLCOLORSTATIC, so the text cells and
    // the rest of the box paint alike; the destructor frees it.
    lberrorBrush_ = ::CreateSolidBrush(picerrorImage_ ? kLberrorBack : RGB(255, 244, 220));
    // The box first gets the picture's height less 2 pixels at top and bottom (26), and is then
    // shrunk to whole lines.
    Lberror = Named(L"Lberror", MakeMessageBox(kLberrorLeft, kPicerror.top + 2, kLberrorRight - kLberrorLeft,
                                               kPicerror.bottom - kPicerror.top - 4, UiFont(13)));
    // This has to come after the box exists, because it measures UiFont(13) through the box's own
    // DC.
    FitLberrorToWholeLines();
    ::ShowWindow(Lberror, SW_HIDE);
    Named(L"用户名：", MakeLabel(L"用户名：", 40, 52, 60, 18));
    txt_UserName = MakeEdit(kIdUserName, 100, 48, 160, 22, false);
    Named(L"密  码：", MakeLabel(L"密  码：", 40, 84, 60, 18));
    txt_PassWord = MakeEdit(kIdPassWord, 100, 80, 160, 22, true);
    chk_save = Named(L"chk_save", MakeCheck(L"记住密码", 100, 110, 90, false));
    chk_cookies = Named(L"chk_cookies", MakeCheck(L"自动登录", 190, 110, 90, true));
    Label2 = Named(L"Label2", MakeLabel(L"忘记密码", 268, 52, 60, 18));
    LB_Regedit = Named(L"LB_Regedit", MakeLabel(L"注册账号", 268, 84, 60, 18, false, true));
    Named(L"txt_UserName", txt_UserName);
    Named(L"txt_PassWord", txt_PassWord);
    // The login button runs Submit; both the footer close button and the cross at the top right
    // call CloseSoon.
    Btn_Get = MakeSkinButton(hwnd_, 150, kButtonTop, {L"btn75_23.bmp", u"登 录", 75, 23}, [this] { Submit(); });
    Btn_Close = MakeSkinButton(hwnd_, 238, kButtonTop, {L"btn75_23.bmp", u"关 闭", 75, 23}, [this] { CloseSoon(); });
    W_Close = MakeSkinButton(hwnd_, kWidth - 26, 6, {L"pop_close.bmp", u"", 16, 16}, [this] { CloseSoon(); });
    return true;
  }

 protected:
  void Submit() override {
    // Clicks are ignored while a request is in flight, so no second login is sent over the first.
    if (request_.Sending()) return;  // one request at a time
    const std::u16string name = Text(txt_UserName), password = Text(txt_PassWord);
    // An empty field is reported in the message area and nothing is sent; the name is checked
    // first, so only one message shows.
    if (name.empty()) return ShowMessage(u"请输入用户名!");
    if (password.empty()) return ShowMessage(u"请输入密码!");
    // The auto-login box's state goes into the URL; the remember box is read only after a
    // successful login.
    request_.Submit(SubMain::GetLoginUrl(name, password, Checked(chk_cookies)));
  }

  // Each message replaces the previous text, shows the picture and the box, and is logged.
  void ShowMessage(std::u16string_view text) override {
    SetMessageText(Lberror, text);
    ShowPicerror(true);
    LogEvent(L"message " + ToWide(std::u16string(text)));
  }

  void SetInputsEnabled(bool enabled) override {
    ::EnableWindow(txt_UserName, enabled);
    ::EnableWindow(txt_PassWord, enabled);
    LogEvent(enabled ? L"inputs enabled" : L"inputs disabled");
  }

  // With remember ticked, the name and password go to RememberLogin through DPAPI; a protection or
  // catalogue failure is only logged, and the login still succeeds.
  void Succeeded() override {
    if (Checked(chk_save)) {
      auto catalog = AppCatalog();
      DpapiProtector protector;
      switch (RememberLogin(catalog, protector, Text(txt_UserName), Text(txt_PassWord))) {
        case RememberResult::kStored: LogEvent(L"remember stored"); break;
        case RememberResult::kProtectFailed: LogEvent(L"remember skipped: protection failed"); break;
        case RememberResult::kCatalogFailed: LogEvent(L"remember skipped: catalogue unavailable"); break;
      }
    }
    // After the login: the page is loaded again with the cookie just set.
    if (MainFrm* main = MainFrm::Instance())
      if (main->Library()) main->Library()->WebRefresh();
    LogEvent(L"login ok");
    CloseSoon();
  }

  // The title is always painted; the picture area only while a message is shown.
  void PaintForm(HDC dc) override {
    PaintTitle(dc);
    if (!picerrorShown_) return;
    if (picerrorImage_) DrawImage(dc, picerrorImage_, kPicerror.left, kPicerror.top);
    else FillColor(dc, kPicerror, RGB(255, 244, 220));
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_COMMAND:
        // Each change to the name looks it up among the remembered logins.
        if (LOWORD(wParam) == kIdUserName && HIWORD(wParam) == EN_CHANGE) {
          LookUpName();
          return 0;
        }
        // A click on the register link closes this dialog and then opens the modeless registration
        // dialog.
        if (reinterpret_cast<HWND>(lParam) == LB_Regedit && HIWORD(wParam) == STN_CLICKED) {
          // This dialog goes first; the registration comes up once it is gone.
          CloseSoon();
          OpenAccountDialogSoon(AccountDialogKind::kRegisterModeless);
          return 0;
        }
        break;
      case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_LBUTTONDOWN) {
          // The casts to short keep negative coordinates; the point is in this dialog's client
          // coordinates, as ChildWindowFromPointEx expects.
          POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
          HWND child = ::ChildWindowFromPointEx(hwnd_, pt, CWP_SKIPINVISIBLE);
          // Clicking into either edit hides a shown message.
          if ((child == txt_UserName || child == txt_PassWord) && picerrorShown_) ShowPicerror(false);
        }
        break;
      case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == Lberror && lberrorBrush_) {
          HDC dc = reinterpret_cast<HDC>(wParam);
          ::SetBkColor(dc, picerrorImage_ ? kLberrorBack : RGB(255, 244, 220));
          ::SetTextColor(dc, kLberrorInk);
          return reinterpret_cast<LRESULT>(lberrorBrush_);
        }
        break;
      case WM_SETCURSOR:
        // Shows a hand cursor over the register link; returning TRUE stops further cursor
        // handling.
        if (reinterpret_cast<HWND>(wParam) == LB_Regedit) {
          ::SetCursor(HandCursor());
          return TRUE;
        }
        break;
      default:
        break;
    }
    // All other messages, and the cases above that break, go to the base dialog.
    return AccountDialog::Handle(msg, wParam, lParam);
  }

 private:
  // SW_SHOWNA shows the box without activating it, so focus stays in the edit; invalidating only
  // the picture's rectangle lets PaintForm redraw or clear it.
  void ShowPicerror(bool show) {
    picerrorShown_ = show;
    ::ShowWindow(Lberror, show ? SW_SHOWNA : SW_HIDE);
    ::InvalidateRect(hwnd_, &kPicerror, FALSE);
  }
  // One whole line of the message font, centred in the picture: a longer
  // message scrolls in the box rather than showing half a line.
  void FitLberrorToWholeLines() {
    HDC dc = ::GetDC(Lberror);
    HGDIOBJ old = ::SelectObject(dc, UiFont(13));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(Lberror, dc);
    const int room = kPicerror.bottom - kPicerror.top - 4;
    const int line = static_cast<int>(tm.tmHeight);
    // Example: room = 30 - 4 = 26; with tmHeight 17, 26 / 17 * 17 = 17, so the box is placed at
    // 163 + (30 - 17) / 2 = 169. A line taller than the room still gets one line, and a zero
    // height keeps the full room.
    const int h = line > 0 ? std::max(line, room / line * line) : room;
    ::MoveWindow(Lberror, kLberrorLeft, kPicerror.top + (kPicerror.bottom - kPicerror.top - h) / 2,
                 kLberrorRight - kLberrorLeft, h, FALSE);
  }

  // A remembered name fills its password and ticks "remember".
  void LookUpName() {
    auto catalog = AppCatalog();
    DpapiProtector protector;
    const RememberedLookup found = FindRememberedLogin(catalog, protector, Text(txt_UserName));
    // An unavailable catalogue is only logged, and nothing is filled.
    if (!found.catalogOk) LogEvent(L"remember lookup skipped: catalogue unavailable");
    // With no match, the password and the check box stay as they are.
    if (!found.password) return;
    ::SetWindowTextW(txt_PassWord, ToWide(*found.password).c_str());
    ::SendMessageW(chk_save, BM_SETCHECK, BST_CHECKED, 0);
    LogEvent(L"remembered login filled");
  }

  HWND txt_UserName = nullptr, txt_PassWord = nullptr, chk_save = nullptr, chk_cookies = nullptr;
  HWND Label2 = nullptr, LB_Regedit = nullptr;
  std::unique_ptr<ctl::iButton> Btn_Get, Btn_Close, W_Close;
  HWND Lberror = nullptr;
  SkinImage picerrorImage_;
  HBRUSH lberrorBrush_ = nullptr;
  // Read by PaintForm and by the click handling that hides the message.
  bool picerrorShown_ = false;

 public:
  // Frees the brush made in Load.
  ~U_Login() override {
    if (lberrorBrush_) ::DeleteObject(lberrorBrush_);
  }
};
}  // namespace

// Callers get only the AccountDialog interface; U_Login stays inside this file.
std::unique_ptr<AccountDialog> MakeLoginDialog() { return std::make_unique<U_Login>(); }

}  // namespace zuvo::client
