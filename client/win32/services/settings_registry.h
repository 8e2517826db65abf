#pragma once
// The Run value of the client under HKLM\...\CurrentVersion\Run, through the
// registry API, and the Install table through the catalogue layer.
#include <string>

#include "client/core/settings_plan.h"

namespace zuvo::client {

class RunRegistry final : public IRunRegistry {
 public:
  explicit RunRegistry(std::wstring valueName) : name_(std::move(valueName)) {}
  bool ValueExists() override;
  bool WriteValue(const std::u16string& data) override;
  bool DeleteValue() override;
  // The stored data ("" when absent).
  std::wstring ReadValue();

 private:
  std::wstring name_;
};

class CatalogInstallTable final : public IInstallTable {
 public:
  std::optional<std::vector<std::u16string>> ReadRows() override;
  bool Exec(const std::string& sql) override;
};

}  // namespace zuvo::client
