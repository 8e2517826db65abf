// U_Regedit: creates a portal account. The form is checked here, including a
// verification code the dialog makes itself; nothing is stored locally.
#include <memory>
#include <random>

#include "client/core/register_checks.h"
#include "client/core/url_builders.h"
#include "client/win32/windows/account_dialog.h"
#include "client/win32/windows/library_page.h"
#include "client/win32/windows/main_frm.h"
#include "client/win32/chrome/skin_button.h"
#include "common/win32/test_log.h"
#include "wide.h"

namespace zuvo::client {

namespace {
constexpr int kWidth = 401, kHeight = 348;
constexpr int kRowTop = 50, kRowStep = 36;
// The per-field results right of the boxes, as wide as the dialog allows:
// "两次输入的密码不一致！" needs about 143 pixels at the labels' font. Two
// lines high, so a wider face on another system wraps instead of cutting.
constexpr int kEditLeft = 100, kEditWidth = 140;
constexpr int kResultLeft = kEditLeft + kEditWidth + 6, kResultWidth = kWidth - kResultLeft - 6, kResultHeight = 34;
// The grey footer of Regedit_bg.gif (its last 48 rows) carries the submit
// button. Lberror: the free band between the last row and the footer.
constexpr int kFooterTop = kHeight - 48;
constexpr int kErrorTop = kRowTop + 5 * kRowStep + 6, kErrorBottom = kFooterTop - 4;

// Seeded once: draws within one clock tick must not repeat.
std::uint32_t DrawIndex(std::uint32_t n) {
  static std::mt19937 engine(std::random_device{}() ^ static_cast<unsigned>(::GetTickCount()));
  return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine);
}

class U_Regedit final : public AccountDialog {
 public:
  U_Regedit() : AccountDialog(false) {}

  bool Load(HWND owner) override {
    if (!CreateAccountForm(owner, kWidth, kHeight, L"Regedit_bg.gif", L"用户注册")) return false;
    const RegisterLabels initial;
    txt_UserName = Row(0, L"用户名：", false, 0, kEditWidth);
    txt_PassWord = Row(1, L"密码：", true, 0, kEditWidth);
    txt_PassWord1 = Row(2, L"确认密码：", true, 0, kEditWidth);
    txt_Email = Row(3, L"邮箱：", false, 0, kEditWidth);
    txt_Code = Row(4, L"验证码：", false, 4, 60);
    lb_UserName = Named(L"lb_UserName", RowLabel(0, initial.userName));
    lb_PassWord = Named(L"lb_PassWord", RowLabel(1, initial.passWord));
    lb_PassWord1 = Named(L"lb_PassWord1", RowLabel(2, initial.passWord1));
    lb_Email = Named(L"lb_Email", RowLabel(3, initial.email));
    lb_Code1 = Named(L"lb_Code1", RowLabel(4, initial.code1));
    LB_Code = Named(L"LB_Code", MakeLabel(L"", 170, kRowTop + 4 * kRowStep + 3, 60, 18, true, true));
    Lberror = Named(L"Lberror", MakeMessageBox(30, kErrorTop, kWidth - 60, kErrorBottom - kErrorTop, UiFont(13)));
    Btn_Get = MakeSkinButton(hwnd_, (kWidth - 75) / 2, kHeight - 36, {L"btn75_23.bmp", u"提交注册", 75, 23},
                             [this] { Submit(); });
    W_Close = MakeSkinButton(hwnd_, kWidth - 26, 6, {L"pop_close.bmp", u"", 16, 16}, [this] { CloseSoon(); });
    MakeVerifyCode();
    return true;
  }

 protected:
  void Submit() override {
    if (request_.Sending()) return;  // one request at a time
    const RegisterFields f{Text(txt_UserName), Text(txt_PassWord), Text(txt_PassWord1), Text(txt_Email), Text(txt_Code)};
    const bool ok = CheckRegistration(f, code_, labels_);
    SetLabel(lb_UserName, L"lb_UserName", labels_.userName);
    SetLabel(lb_PassWord, L"lb_PassWord", labels_.passWord);
    SetLabel(lb_PassWord1, L"lb_PassWord1", labels_.passWord1);
    SetLabel(lb_Email, L"lb_Email", labels_.email);
    SetLabel(lb_Code1, L"lb_Code1", labels_.code1);
    if (ok) request_.Submit(SubMain::GetRegisterUrl(f.userName, f.passWord, f.email));
  }

  void ShowMessage(std::u16string_view text) override {
    SetMessageText(Lberror, text);
    LogEvent(L"label Lberror " + ToWide(std::u16string(text)));
  }
  void SetInputsEnabled(bool) override {}  // the registration keeps its boxes enabled

  void Succeeded() override {
    if (MainFrm* main = MainFrm::Instance())
      if (main->Library()) main->Library()->WebRefresh();
    LogEvent(L"register ok");
    CloseSoon();
  }

  void PaintForm(HDC dc) override { PaintTitle(dc); }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == LB_Code && HIWORD(wParam) == STN_CLICKED) {
      MakeVerifyCode();
      return 0;
    }
    if (msg == WM_SETCURSOR && reinterpret_cast<HWND>(wParam) == LB_Code) {
      ::SetCursor(HandCursor());
      return TRUE;
    }
    return AccountDialog::Handle(msg, wParam, lParam);
  }

 private:
  HWND Row(int row, const wchar_t* caption, bool password, int limit, int width) {
    const int y = kRowTop + row * kRowStep;
    Named(caption, MakeLabel(caption, 30, y + 3, kEditLeft - 30, 18));
    return MakeEdit(0, kEditLeft, y, width, 22, password, limit);
  }
  HWND RowLabel(int row, const std::u16string& text) {
    return MakeLabel(ToWide(text), kResultLeft, kRowTop + row * kRowStep + 3, kResultWidth, kResultHeight);
  }
  void MakeVerifyCode() {
    code_ = zuvo::client::MakeVerifyCode(DrawIndex);
    ::SetWindowTextW(LB_Code, ToWide(code_).c_str());
    LogEvent(L"verify-code " + ToWide(code_));
  }

  HWND txt_UserName = nullptr, txt_PassWord = nullptr, txt_PassWord1 = nullptr, txt_Email = nullptr, txt_Code = nullptr;
  HWND lb_UserName = nullptr, lb_PassWord = nullptr, lb_PassWord1 = nullptr, lb_Email = nullptr, lb_Code1 = nullptr;
  HWND LB_Code = nullptr, Lberror = nullptr;
  std::unique_ptr<ctl::iButton> Btn_Get, W_Close;
  RegisterLabels labels_;
  std::u16string code_;  // the code shown (Text2)
};
}  // namespace

std::unique_ptr<AccountDialog> MakeRegisterDialog() { return std::make_unique<U_Regedit>(); }

}  // namespace zuvo::client
