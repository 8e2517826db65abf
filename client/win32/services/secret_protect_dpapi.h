#pragma once
// The remembered password's protection in the app: the Windows data-protection
// API for the current user, never asking the user anything.
#include "client/core/remembered_login.h"

namespace zuvo::client {

class DpapiProtector final : public ISecretProtector {
 public:
  [[nodiscard]] std::optional<std::string> Protect(const std::string& plain) override;
  [[nodiscard]] std::optional<std::string> Unprotect(const std::string& blob) override;
};

}  // namespace zuvo::client
