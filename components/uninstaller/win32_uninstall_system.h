#pragma once
// The uninstaller's engine against the real file system and registry.
#include "components/uninstaller/uninstall_engine.h"

namespace zuvo::setup {

class Win32UninstallSystem final : public IUninstallSystem {
 public:
  bool FileExists(const std::u16string& path) override;
  bool DirectoryExists(const std::u16string& path) override;
  bool RemoveFile(const std::u16string& path) override;
  bool RemoveOwnProgram(const std::u16string& path) override;
  bool RemoveEmptyDirectory(const std::u16string& path) override;
  void RunAndWait(const std::u16string& commandLine) override;
  std::optional<std::u16string> ReadRunValue(const std::u16string& name) override;
  void DeleteRunValue(const std::u16string& name) override;
  void DeleteValue(RegistryRoot root, const std::u16string& subkey, const std::u16string& name) override;
  void DeleteKeyIfEmpty(RegistryRoot root, const std::u16string& subkey) override;
  void DeleteUninstallKey(const std::u16string& keyName) override;
};

}  // namespace zuvo::setup
