// Every fixed text of the account dialogs, measured with the font each
// control really has, against the box the control really has: a text that
// does not fit shows cut (half a glyph, or a line below the box).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/win32/windows/account_dialog.h"
#include "wide.h"
#include "zuvo/utf.h"

using namespace zuvo::client;

namespace {

struct Fit {
  SIZE need{};
  SIZE room{};
};

std::string Narrow(const std::wstring& s) { return zuvo::Utf16ToUtf8(zuvo::FromWide(s)); }

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)); }

// The text laid out as the control lays it out, in the control's own width.
SIZE Measure(HWND control, const std::wstring& text, int width, UINT format) {
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, FontOf(control));
  RECT rc{0, 0, width, 0};
  ::DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_NOPREFIX | format);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

bool IsClass(HWND control, const wchar_t* name) {
  wchar_t cls[32] = L"";
  ::GetClassNameW(control, cls, 32);
  return _wcsicmp(cls, name) == 0;
}

// Labels wrap (DT_WORDBREAK); a check box's text starts right of its box;
// a message box shows its text on whole lines of its formatting rectangle.
Fit FitOf(HWND control, const std::wstring& text) {
  RECT rc{};
  ::GetClientRect(control, &rc);
  if (IsClass(control, L"Edit")) {
    RECT f{};
    ::SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&f));
    return {Measure(control, text, f.right - f.left, DT_SINGLELINE), {f.right - f.left, f.bottom - f.top}};
  }
  if (IsClass(control, L"Button"))
    return {Measure(control, text, 0, DT_SINGLELINE), {rc.right - ::GetSystemMetrics(SM_CXMENUCHECK) - 4, rc.bottom}};
  return {Measure(control, text, rc.right, DT_WORDBREAK | DT_EXPANDTABS), {rc.right, rc.bottom}};
}

struct Row {
  const wchar_t* control;
  std::vector<std::wstring> texts;
};

void ExpectEveryTextFits(AccountDialog& dialog, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    HWND control = dialog.Control(row.control);
    ASSERT_NE(control, nullptr) << row.control;
    for (const std::wstring& text : row.texts) {
      const Fit fit = FitOf(control, text);
      EXPECT_LE(fit.need.cx, fit.room.cx) << Narrow(row.control) << ": " << Narrow(text) << " is wider than its box";
      EXPECT_LE(fit.need.cy, fit.room.cy) << Narrow(row.control) << ": " << Narrow(text) << " is taller than its box";
    }
  }
}

// A portal message of the longest length the dialogs show as text: every
// line of it can be brought into the box.
void ExpectLongMessageReadable(AccountDialog& dialog) {
  std::u16string message;
  while (message.size() < 1000) message += u"该用户名已被注册，请换一个用户名再试。";
  message.resize(1000);
  dialog.ShowReplyMessage(message);
  HWND box = dialog.Control(L"Lberror");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(::GetWindowTextLengthW(box), 1000) << "the whole message is in the box";
  const auto lines = static_cast<int>(::SendMessageW(box, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 2) << "the message wraps";
  EXPECT_NE(::GetWindowLongW(box, GWL_STYLE) & WS_VSCROLL, 0) << "a message longer than the box scrolls";
  ::SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
  RECT f{};
  ::SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&f));
  const int lineHeight = Measure(box, L"用", 1000, DT_SINGLELINE).cy;
  const int shown = std::max(1, static_cast<int>((f.bottom - f.top) / lineHeight));
  const auto first = static_cast<int>(::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GE(first + shown, lines) << "the last line can be scrolled into view";
  // A short message afterwards takes the scroll bar away again.
  dialog.ShowReplyMessage(u"服务器连接超时");
  EXPECT_EQ(::GetWindowLongW(box, GWL_STYLE) & WS_VSCROLL, 0) << "a one-line message has no scroll bar";
}

class AccountTextFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ::SetEnvironmentVariableW(L"ZUVO_BROWSER_ENGINE", L"builtin"); }
};

TEST_F(AccountTextFit, RegistrationLabelsHoldTheirTexts) {
  auto dialog = MakeRegisterDialog();
  ASSERT_TRUE(dialog->Load(nullptr));
  ExpectEveryTextFits(*dialog, {
      {L"用户名：", {L"用户名："}},
      {L"密码：", {L"密码："}},
      {L"确认密码：", {L"确认密码："}},
      {L"邮箱：", {L"邮箱："}},
      {L"验证码：", {L"验证码："}},
      {L"lb_UserName", {L"请输入用户名！", L"√"}},
      {L"lb_PassWord", {L"请输入密码！", L"√"}},
      {L"lb_PassWord1", {L"请输入确认密码！", L"两次输入的密码不一致！", L"√"}},
      {L"lb_Email", {L"请输入邮箱！", L"√"}},
      {L"lb_Code1", {L"请输入验证码！", L"您输入的验证码错误！", L"√"}},
      {L"LB_Code", {L"WMQH", L"8B3K"}},
      {L"Lberror", {L"服务器连接超时", L"该用户名已被注册", L"用户名和密码不能为空"}},
  });
  ExpectLongMessageReadable(*dialog);
}

TEST_F(AccountTextFit, LoginLabelsHoldTheirTexts) {
  auto dialog = MakeLoginDialog();
  ASSERT_TRUE(dialog->Load(nullptr));
  ExpectEveryTextFits(*dialog, {
      {L"用户名：", {L"用户名："}},
      {L"密  码：", {L"密  码："}},
      {L"chk_save", {L"记住密码"}},
      {L"chk_cookies", {L"自动登录"}},
      {L"Label2", {L"忘记密码"}},
      {L"LB_Regedit", {L"注册账号"}},
      {L"Lberror", {L"请输入用户名!", L"请输入密码!", L"系统登陆中...", L"服务器连接超时", L"用户名或密码错误"}},
  });
  ExpectLongMessageReadable(*dialog);
}

}  // namespace
