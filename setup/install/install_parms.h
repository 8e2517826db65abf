#pragma once
// The install choices (TINSTALL_PROCESS_PARMS): filled from the script after
// loading, edited by the pages, read by the install and the finish actions.
#include <cstdint>
#include <optional>
#include <string>

#include "setup/script/compile_info.h"
#include "setup/script/registry_path.h"

namespace zuvo::setup {

struct TINSTALL_PROCESS_PARMS {
  std::u16string backgroundMusic;
  std::u16string startMenuFolder;
  std::u16string components;  // comma text of the chosen component names
  std::u16string installFolder;
  std::uint8_t startMenuShortcuts = 1;
  std::uint8_t desktopShortcuts = 0;
  std::uint8_t quickLaunchShortcuts = 0;
  std::uint8_t runProgram = 0;
  std::uint8_t setHomePage = 0;
  std::uint8_t openReadme = 0;
  std::u16string runProgramOption;
  std::u16string homePageOption;
  std::u16string readmeOption;
  std::u16string uninstallerName;
  std::u16string uninstallerFolder;
  std::u16string uninstallerShortcutLocation;
  std::uint8_t reboot = 0;
  std::u16string startMessage;
  std::u16string finishMessage;
  std::u16string finishUrl;
  std::int64_t totalSize = 0;
};

// `registrySearchResult`: FindInstallPathInRegistry's answer (empty when the
// script has no search or nothing was found); it replaces the default path.
TINSTALL_PROCESS_PARMS FillInstallParms(const TCompileInfo& script, const EnvLookup& env,
                                        const std::u16string& registrySearchResult);

// Sum of the sizes of the components named in the components field.
std::int64_t GetComponentsSize(const TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms);

// Whether the name stands in the comma text (exact comparison).
bool ComponentChosen(const TINSTALL_PROCESS_PARMS& parms, std::u16string_view name);

// Registry lookups for component detection.
class IRegistryReader {
 public:
  virtual ~IRegistryReader() = default;
  // nullopt when the key cannot be opened; else whether the value exists.
  virtual std::optional<bool> ValueExists(RegistryRoot root, const std::u16string& subkey,
                                          const std::u16string& valueName) = 0;
};

// No key path: needed. Key opens: needed only when the value is absent.
// Key cannot be opened: needed.
bool ComponentNeeded(const TCOMPILE_COMPONENT_DATA& component, IRegistryReader& registry);

}  // namespace zuvo::setup
