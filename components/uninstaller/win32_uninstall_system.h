#pragma once
// The uninstaller's engine against the real file system and registry. Every
// delete is checked afterwards: Wine's DeleteFileW can report success for a
// file that stays (an immutable file), so only "not found" counts as gone.
#include "components/uninstaller/uninstall_engine.h"

namespace zuvo::setup {

class Win32UninstallSystem final : public IUninstallSystem {
 public:
  bool FileExists(const std::u16string& path) override;
  bool DirectoryExists(const std::u16string& path) override;
  std::vector<std::u16string> FilesBelow(const std::u16string& folder) override;
  bool RemoveFile(const std::u16string& path) override;
  RemoveOutcome RemoveOwnProgram(const std::u16string& path, std::u16string& pending) override;
  FolderOutcome RemoveEmptyDirectory(const std::u16string& path) override;
  bool RemoveDirectoryAtRestart(const std::u16string& path) override;
  void RunAndWait(const std::u16string& commandLine) override;
  std::optional<std::u16string> ReadRunValue(const std::u16string& name) override;
  bool DeleteRunValue(const std::u16string& name) override;
  bool DeleteValue(RegistryRoot root, const std::u16string& subkey, const std::u16string& name) override;
  bool DeleteKeyIfEmpty(RegistryRoot root, const std::u16string& subkey) override;
  std::optional<UninstallEntryValues> ReadUninstallKey(const std::u16string& keyName) override;
  bool AnyUninstallKeyNames(const std::u16string& uninstallerPath) override;
  bool DeleteUninstallKey(const std::u16string& keyName) override;
};

}  // namespace zuvo::setup
