/*
 * Loads and saves the dialog's two options: run-at-start through the registry Run value, and
 * close-to-tray through column 0 of the Install table.
 */
#include "client/core/settings_plan.h"

namespace zuvo::client {

std::u16string RunValueName(std::u16string_view exe) {
  // Only the last dot counts: "a.b.exe" gives "a.b". With no dot, rfind gives npos and the whole
  // name is kept.
  const auto dot = exe.rfind(u'.');
  return std::u16string(exe.substr(0, dot));
}

std::u16string RunValueData(std::u16string_view appDir, std::u16string_view exe) {
  std::u16string s = u"\"";
  s += appDir;
  s += exe;
  s += u"\"";
  return s;
}

SettingsState LoadSettings(IRunRegistry& registry, IInstallTable& install) {
  SettingsState st;
  st.runAtStart = registry.ValueExists();
  if (auto rows = install.ReadRows())
    for (const auto& v : *rows)
      if (v == u"1") st.closeToTray = true;
  return st;
}

SaveResult SaveSettings(const SettingsState& wanted, IRunRegistry& registry, IInstallTable& install,
                        const std::u16string& runData) {
  SaveResult r;
  r.installSaved = install.Exec(wanted.closeToTray ? "Update Install Set [I_Close]=1" : "Update Install Set [I_Close]=0");
  if (wanted.runAtStart) r.runSaved = registry.WriteValue(runData);
  else r.runSaved = !registry.ValueExists() || registry.DeleteValue();
  return r;
}

}  // namespace zuvo::client
