#pragma once
// The uninstaller's engine, over an injected system so it is tested on a fake
// file system and registry. It undoes what the uninstall log names:
//   1. " -unInstall" or regsvr32 /s /u per the file flags, each waited for;
//   2. a flag-0x0001 file's Run value, only when its data names that file;
//   3. file records in reverse order (read-only cleared);
//   4. the uninstaller program and its log, unless a file could not go;
//   5. folder records in reverse order, each only when empty;
//   6. registry records in reverse order: the named value, "@" as the default
//      value, a key only for an empty value name and only when it is empty;
//   7. the Uninstall key, unless a file could not go.
// A missing item is skipped.
#include <optional>
#include <string>
#include <vector>

#include "setup/script/registry_path.h"
#include "setup/script/uninstall_log.h"

namespace zuvo::setup {

class IUninstallSystem {
 public:
  virtual ~IUninstallSystem() = default;
  virtual bool FileExists(const std::u16string& path) = 0;
  virtual bool DirectoryExists(const std::u16string& path) = 0;
  // Clears read-only first.
  virtual bool RemoveFile(const std::u16string& path) = 0;
  // The uninstaller's own file, still held by its waiting launcher: deleted,
  // or moved out of the folder and deleted at the next restart.
  virtual bool RemoveOwnProgram(const std::u16string& path) = 0;
  // False when the folder is not empty (or cannot be removed).
  virtual bool RemoveEmptyDirectory(const std::u16string& path) = 0;
  virtual void RunAndWait(const std::u16string& commandLine) = 0;
  // HKLM ...\CurrentVersion\Run.
  virtual std::optional<std::u16string> ReadRunValue(const std::u16string& name) = 0;
  virtual void DeleteRunValue(const std::u16string& name) = 0;
  // An empty name is the default value.
  virtual void DeleteValue(RegistryRoot root, const std::u16string& subkey, const std::u16string& name) = 0;
  virtual void DeleteKeyIfEmpty(RegistryRoot root, const std::u16string& subkey) = 0;
  virtual void DeleteUninstallKey(const std::u16string& keyName) = 0;
};

struct UninstallResult {
  std::vector<std::u16string> keptFolders;  // they hold files the install did not make
  std::vector<std::u16string> failedFiles;  // could not be deleted
  bool ok() const { return failedFiles.empty(); }
};

// `uninstallerPath` and `logPath`: the program's own file and its log.
UninstallResult RunUninstall(const UninstallLog& log, const std::u16string& uninstallerPath, const std::u16string& logPath,
                             IUninstallSystem& system);

}  // namespace zuvo::setup
