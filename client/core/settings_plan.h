#pragma once
// The settings dialog's load and save, over the registry and the catalogue's
// Install table, so the plan is tested with fakes.
#include <optional>
#include <string>
#include <vector>

namespace zuvo::client {

// The Run value: HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run\<name>.
class IRunRegistry {
 public:
  virtual ~IRunRegistry() = default;
  [[nodiscard]] virtual bool ValueExists() = 0;                       // false also when unreadable
  [[nodiscard]] virtual bool WriteValue(const std::u16string& data) = 0;
  [[nodiscard]] virtual bool DeleteValue() = 0;
};

class IInstallTable {
 public:
  virtual ~IInstallTable() = default;
  // Column 0 of every row as text, or nullopt when the catalogue cannot be read.
  virtual std::optional<std::vector<std::u16string>> ReadRows() = 0;
  [[nodiscard]] virtual bool Exec(const std::string& sql) = 0;
};

inline constexpr std::u16string_view kRunKeyPath = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// "Zuvo" for "Zuvo.exe".
std::u16string RunValueName(std::u16string_view exeFileName);
// The quoted program path: "\"<appDir>Zuvo.exe\"" (appDir ends with "\").
std::u16string RunValueData(std::u16string_view appDir, std::u16string_view exeFileName);

struct SettingsState {
  bool runAtStart = false;
  bool closeToTray = false;
  bool operator==(const SettingsState&) const = default;
};

SettingsState LoadSettings(IRunRegistry& registry, IInstallTable& install);

struct SaveResult {
  bool installSaved = false;
  bool runSaved = false;  // false: the Run value could not be written or deleted
};

// Update Install, then write the Run value or delete an existing one.
SaveResult SaveSettings(const SettingsState& wanted, IRunRegistry& registry, IInstallTable& install,
                        const std::u16string& runData);

}  // namespace zuvo::client
