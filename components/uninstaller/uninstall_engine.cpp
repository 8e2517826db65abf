#include "components/uninstaller/uninstall_engine.h"

#include "setup/install/command_lines.h"
#include "setup/install/install_paths.h"
#include "setup/script/script_records.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

UninstallResult RunUninstall(const UninstallLog& log, const std::u16string& uninstallerPath, const std::u16string& logPath,
                             IUninstallSystem& system) {
  UninstallResult result;
  for (const auto& f : log.files) {
    if (f.kind != kUnsKindFile || !system.FileExists(f.path)) continue;
    if (f.flags & kFileFlagSelfRegister) system.RunAndWait(SelfRegistrationCommand(f.path, false));
    if (f.flags & kFileFlagRegisterServer) system.RunAndWait(RegisterServerCommand(f.path, false));
  }
  for (const auto& f : log.files) {
    if (f.kind != kUnsKindFile || !(f.flags & kFileFlagRunAtStartup)) continue;
    const std::u16string name = FileNameOfPath(f.path);
    const std::optional<std::u16string> data = system.ReadRunValue(name);
    if (data && (EqualsIgnoreAsciiCase(*data, f.path) || EqualsIgnoreAsciiCase(*data, QuotePath(f.path))))
      system.DeleteRunValue(name);
  }
  for (auto it = log.files.rbegin(); it != log.files.rend(); ++it) {
    if (it->kind != kUnsKindFile || !system.FileExists(it->path)) continue;
    if (!system.RemoveFile(it->path)) result.failedFiles.push_back(it->path);
  }
  if (result.ok()) {
    if (system.FileExists(logPath) && !system.RemoveFile(logPath)) result.failedFiles.push_back(logPath);
    if (system.FileExists(uninstallerPath) && !system.RemoveOwnProgram(uninstallerPath))
      result.failedFiles.push_back(uninstallerPath);
  }
  for (auto it = log.files.rbegin(); it != log.files.rend(); ++it) {
    if (it->kind != kUnsKindFolder || !system.DirectoryExists(it->path)) continue;
    if (!system.RemoveEmptyDirectory(it->path)) result.keptFolders.push_back(it->path);
  }
  for (auto it = log.regValues.rbegin(); it != log.regValues.rend(); ++it) {
    const RegistryKeyPath key = SplitRegistryKeyPath(it->keyPath, true);
    if (it->valueName.empty())
      system.DeleteKeyIfEmpty(key.root, key.subkey);
    else
      system.DeleteValue(key.root, key.subkey, it->valueName == u"@" ? u"" : it->valueName);
  }
  if (result.ok() && !log.keyName.empty()) system.DeleteUninstallKey(log.keyName);
  return result;
}

}  // namespace zuvo::setup
