#pragma once
// Logins remembered in the catalogue's Users table. Name and password are
// stored trimmed of blanks; the password is stored protected for the current
// Windows user: "{DPAPI}" followed by the upper-case hex of the protected
// bytes (the password's UTF-8). Rows written before protection existed hold
// the percent-encoded password and are still read.
#include <optional>
#include <string>
#include <string_view>

#include "client/core/catalog.h"

namespace zuvo::client {

inline constexpr std::u16string_view kProtectedPrefix = u"{DPAPI}";

// Protects bytes for the current user (the data-protection API in the app).
class ISecretProtector {
 public:
  virtual ~ISecretProtector() = default;
  [[nodiscard]] virtual std::optional<std::string> Protect(const std::string& plain) = 0;
  [[nodiscard]] virtual std::optional<std::string> Unprotect(const std::string& blob) = 0;
};

std::u16string TrimBlanks(std::u16string_view text);  // U+0020 only

// The stored form of a password; nullopt when protection failed.
std::optional<std::u16string> ProtectPassword(ISecretProtector& protector, std::u16string_view password);
// A stored password read back; nullopt when a protected value does not unprotect.
std::optional<std::u16string> ReadStoredPassword(ISecretProtector& protector, std::u16string_view stored);

enum class RememberResult { kStored, kProtectFailed, kCatalogFailed };

// Forgets the user's earlier rows and stores this login (trimmed, protected).
// Nothing is stored when protection fails.
RememberResult RememberLogin(Catalog& catalog, ISecretProtector& protector, std::u16string_view user,
                             std::u16string_view password);

struct RememberedLookup {
  bool catalogOk = true;
  std::optional<std::u16string> password;  // of the last readable row
};

// The password remembered for the (trimmed) user name.
RememberedLookup FindRememberedLogin(Catalog& catalog, ISecretProtector& protector, std::u16string_view user);

}  // namespace zuvo::client
