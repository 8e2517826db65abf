/*
 * Turns the loaded script into the starting install choices and answers component questions: which
 * names the comma text holds, their summed size, and whether a component's registry probe says it
 * still has to be installed.
 */
#include "setup/install/install_parms.h"

#include "setup/script/comma_text.h"
#include "setup/script/script_keys.h"

namespace zuvo::setup {

TINSTALL_PROCESS_PARMS FillInstallParms(const TCompileInfo& script, const EnvLookup& env,
                                        const std::u16string& registrySearchResult) {
  TINSTALL_PROCESS_PARMS p;
  p.backgroundMusic = script.GetBackgroundMusic();
  p.startMenuFolder = script.GetStartMenuFolder();
  p.components = script.GetComponentNames();
  // The default path is computed, and env read, only when the registry search gave nothing.
  p.installFolder = registrySearchResult.empty() ? script.GetDefaultInstallPath(env) : registrySearchResult;
  p.startMenuShortcuts = 1;
  p.desktopShortcuts = script.DesktopShortcutWanted() ? 1 : 0;
  p.quickLaunchShortcuts = script.QuickLaunchShortcutWanted() ? 1 : 0;
  p.runProgramOption = script.GetRunAppOption();
  p.homePageOption = script.GetHomePageOption();
  p.readmeOption = script.GetReadmeOption();
  // Each finish action starts switched on exactly when the script gives it a non-empty option
  // text.
  p.runProgram = p.runProgramOption.empty() ? 0 : 1;
  p.setHomePage = p.homePageOption.empty() ? 0 : 1;
  p.openReadme = p.readmeOption.empty() ? 0 : 1;
  p.uninstallerName = script.GetUninstallName();
  p.uninstallerFolder = script.GetUninstallDir();
  p.uninstallerShortcutLocation = script.GetUninstallShortcutDir();
  p.reboot = script.RebootWanted() ? 1 : 0;
  p.startMessage = script.GetStartMessage();
  p.finishMessage = script.GetFinishMessage();
  p.finishUrl = script.GetFinishUrl();
  p.totalSize = script.GetFilesSize();
  return p;
}

bool ComponentChosen(const TINSTALL_PROCESS_PARMS& parms, std::u16string_view name) {
  // The comma text is parsed again on every call, so GetComponentsSize parses it once per script
  // component.
  for (const std::u16string& item : ParseCommaText(parms.components))
    if (item == name) return true;
  return false;
}

std::int64_t GetComponentsSize(const TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms) {
  std::int64_t total = 0;
  // The loop runs over the script's components, so a name listed twice in the comma text is still
  // counted once, and a name the script lacks adds nothing.
  for (const auto& c : script.Components())
    if (ComponentChosen(parms, c.name)) total += c.size;
  return total;
}

bool ComponentNeeded(const TCOMPILE_COMPONENT_DATA& component, IRegistryReader& registry) {
  if (component.detectKeyPath.empty()) return true;
  const RegistryKeyPath key = SplitRegistryKeyPath(component.detectKeyPath, false);
  const std::optional<bool> exists = registry.ValueExists(key.root, key.subkey, component.detectValueName);
  return !exists.has_value() || !*exists;
}

}  // namespace zuvo::setup
