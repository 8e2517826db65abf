#pragma once
// The registration dialog's own checks of its form and its verification code.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zuvo::client {

inline constexpr std::u16string_view kVerifyCodeAlphabet = u"123456789QWERTYUIOPASDFGHJKLZXCVBNM";
inline constexpr std::u16string_view kCheckPassed = u"√";

struct RegisterFields {
  std::u16string userName, passWord, passWord1, email, code;
};

// The texts beside the five fields. Start with the dialog's initial texts.
struct RegisterLabels {
  std::u16string userName = u"请输入用户名！";
  std::u16string passWord = u"请输入密码！";
  std::u16string passWord1 = u"请输入确认密码！";
  std::u16string email = u"请输入邮箱！";
  std::u16string code1 = u"请输入验证码！";
  bool operator==(const RegisterLabels&) const = default;
};

// Runs all four checks, each setting its own labels (the repeat label only
// when a password was given). True when every check passed. The typed code is
// compared in capitals (ASCII) with the shown code.
bool CheckRegistration(const RegisterFields& fields, std::u16string_view shownCode, RegisterLabels& labels);

// Draws an index in [0, n).
using RandomIndex = std::function<std::uint32_t(std::uint32_t n)>;

// Four different characters of the alphabet.
std::u16string MakeVerifyCode(const RandomIndex& random);

}  // namespace zuvo::client
