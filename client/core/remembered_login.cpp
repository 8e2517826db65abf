/*
 * Remembers logins and reads them back. RememberLogin trims the name and password, protects the
 * password and hands both to the catalogue. FindRememberedLogin decodes each row's password with
 * ReadStoredPassword. That function chooses by the prefix between unprotecting the hex form and
 * percent-decoding the older form.
 */
#include "client/core/remembered_login.h"

#include "client/core/percent_codec.h"
#include "zuvo/utf.h"

namespace zuvo::client {

std::u16string TrimBlanks(std::u16string_view text) {
  const auto first = text.find_first_not_of(u' ');
  // Empty or all-blank text gives an empty string; only U+0020 is trimmed, so tabs stay.
  if (first == std::u16string_view::npos) return {};
  const auto last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

std::optional<std::u16string> ProtectPassword(ISecretProtector& protector, std::u16string_view password) {
  const auto blob = protector.Protect(Utf16ToUtf8(password));
  if (!blob) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string out(kProtectedPrefix);
  for (unsigned char b : *blob) {
    // Each byte becomes two hex digits, high nibble first: byte 0x3C gives "3C".
    out += static_cast<char16_t>(kHex[b >> 4]);
    out += static_cast<char16_t>(kHex[b & 15]);
  }
  return out;
}

std::optional<std::u16string> ReadStoredPassword(ISecretProtector& protector, std::u16string_view stored) {
  // Text without the prefix is taken as the older percent-encoded form and always yields a value;
  // the protector is not called.
  if (!stored.starts_with(kProtectedPrefix)) return UtfToGb::UrlDecode(stored);
  const auto hex = stored.substr(kProtectedPrefix.size());
  // An odd number of hex digits cannot form whole bytes, so the value is unreadable.
  if (hex.size() % 2) return std::nullopt;
  std::string blob;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigitValue(hex[i]), lo = HexDigitValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    blob += static_cast<char>(hi * 16 + lo);
  }
  const auto plain = protector.Unprotect(blob);
  if (!plain) return std::nullopt;
  return Utf8ToUtf16(*plain);
}

RememberResult RememberLogin(Catalog& catalog, ISecretProtector& protector, std::u16string_view user,
                             std::u16string_view password) {
  const auto stored = ProtectPassword(protector, TrimBlanks(password));
  if (!stored) return RememberResult::kProtectFailed;
  return catalog.rememberLogin(TrimBlanks(user), *stored) == OpStatus::kOk ? RememberResult::kStored
                                                                            : RememberResult::kCatalogFailed;
}

RememberedLookup FindRememberedLogin(Catalog& catalog, ISecretProtector& protector, std::u16string_view user) {
  RememberedLookup out;
  const auto rows = catalog.findUser(TrimBlanks(user));
  out.catalogOk = rows.ok();
  // A later readable row replaces an earlier one; an unreadable row leaves the password found so
  // far.
  for (const auto& row : rows.rows) {
    // The stored text is ASCII in both forms; the old form is percent-encoded.
    if (auto password = ReadStoredPassword(protector, row.uPassWord)) out.password = std::move(password);
  }
  return out;
}

}  // namespace zuvo::client
