/*
 * Checks the registration form field by field, setting each label to a prompt or to the pass mark,
 * and draws the four-character code the dialog shows.
 */
#include "client/core/register_checks.h"

namespace zuvo::client {

namespace {
std::u16string AsciiUpper(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}
}  // namespace

bool CheckRegistration(const RegisterFields& f, std::u16string_view shownCode, RegisterLabels& labels) {
  bool ok = true;
  if (f.userName.empty()) {
    labels.userName = u"请输入用户名！";
    ok = false;
  } else {
    labels.userName = kCheckPassed;
  }
  if (f.passWord.empty()) {
    labels.passWord = u"请输入密码！";
    ok = false;
  } else {
    labels.passWord = kCheckPassed;
    // The repeat is checked only when a password was given; with an empty password,
    // labels.passWord1 keeps its earlier text.
    if (f.passWord1 != f.passWord) {
      labels.passWord1 = u"两次输入的密码不一致！";
      ok = false;
    } else {
      labels.passWord1 = kCheckPassed;
    }
  }
  if (f.email.empty()) {
    labels.email = u"请输入邮箱！";
    ok = false;
  } else {
    labels.email = kCheckPassed;
  }
  if (f.code.empty()) {
    labels.code1 = u"请输入验证码！";
    ok = false;
  } else if (AsciiUpper(f.code) != shownCode) {
    labels.code1 = u"您输入的验证码错误！";
    ok = false;
  } else {
    labels.code1 = kCheckPassed;
  }
  return ok;
}

std::u16string MakeVerifyCode(const RandomIndex& random) {
  const auto n = static_cast<std::uint32_t>(kVerifyCodeAlphabet.size());
  std::u16string code;
  while (code.size() < 4) {
    // random(n) % n keeps the index below n even if random returns more. A repeated character is
    // drawn again, so the loop ends only once four different ones are found.
    const char16_t c = kVerifyCodeAlphabet[random(n) % n];
    if (code.find(c) == std::u16string::npos) code += c;
  }
  return code;
}

}  // namespace zuvo::client
