#pragma once
// The uninstaller's engine, over an injected system so it is tested on a fake
// file system and registry. It undoes what the uninstall log names:
//   1. " -unInstall" or regsvr32 /s /u per the file flags, each waited for;
//   2. a flag-0x0001 file's Run value, only when its data names that file;
//   3. file records in reverse order (read-only cleared); a file installed
//      with the keep flag stays while the user's own files stay beside it;
//   4. registry records in reverse order: the named value, "@" as the default
//      value, a key only for an empty value name and only when it is empty;
//   5. folder records in reverse order, each only when empty (the folders
//      that hold the uninstaller come after it);
//   6. only when everything above is gone: the uninstaller program, the
//      Uninstall key, the log, and the folders that held them.
// A missing item is skipped. Every delete is checked; an item that stays is
// named and keeps the log and the key, so a later run can finish the job.
#include <optional>
#include <string>
#include <vector>

#include "setup/script/registry_path.h"
#include "setup/script/uninstall_log.h"

namespace zuvo::setup {

enum class RemoveOutcome { kRemoved, kAtRestart, kFailed };
enum class FolderOutcome { kRemoved, kNotEmpty, kFailed };

// The Uninstall entry's values the header is checked against.
struct UninstallEntryValues {
  std::u16string displayName, displayVersion, uninstallString;
};

class IUninstallSystem {
 public:
  virtual ~IUninstallSystem() = default;
  virtual bool FileExists(const std::u16string& path) = 0;
  virtual bool DirectoryExists(const std::u16string& path) = 0;
  // Every file below the folder, at any depth (full paths).
  virtual std::vector<std::u16string> FilesBelow(const std::u16string& folder) = 0;
  // Clears read-only first. True only when the file is really gone.
  virtual bool RemoveFile(const std::u16string& path) = 0;
  // The uninstaller's own file, which its waiting launcher may still hold:
  // deleted, or deleted at the next restart; `pending` then names the file
  // that goes at restart (it may have been moved out of its folder).
  virtual RemoveOutcome RemoveOwnProgram(const std::u16string& path, std::u16string& pending) = 0;
  virtual FolderOutcome RemoveEmptyDirectory(const std::u16string& path) = 0;
  // A folder that holds only files pending deletion at restart.
  virtual bool RemoveDirectoryAtRestart(const std::u16string& path) = 0;
  virtual void RunAndWait(const std::u16string& commandLine) = 0;
  // HKLM ...\CurrentVersion\Run.
  virtual std::optional<std::u16string> ReadRunValue(const std::u16string& name) = 0;
  // The registry deletes: true when the value or key is gone afterwards (or
  // was never there); a key that holds values or subkeys stays and counts
  // as done.
  virtual bool DeleteRunValue(const std::u16string& name) = 0;
  // An empty name is the default value.
  virtual bool DeleteValue(RegistryRoot root, const std::u16string& subkey, const std::u16string& name) = 0;
  virtual bool DeleteKeyIfEmpty(RegistryRoot root, const std::u16string& subkey) = 0;
  virtual std::optional<UninstallEntryValues> ReadUninstallKey(const std::u16string& keyName) = 0;
  // Some Uninstall entry's UninstallString names this program.
  virtual bool AnyUninstallKeyNames(const std::u16string& uninstallerPath) = 0;
  virtual bool DeleteUninstallKey(const std::u16string& keyName) = 0;
};

struct UninstallResult {
  std::vector<std::u16string> keptFolders;      // they hold files the install did not make
  std::vector<std::u16string> keptFiles;        // keep-flag files left beside the user's files
  std::vector<std::u16string> failedFiles;      // files and folders that could not be deleted
  std::vector<std::u16string> failedRegistry;   // "key\value" or "key" that stayed
  std::vector<std::u16string> atRestart;        // deleted at the next restart
  bool logRemoved = false;  // what failed stays without a log: no later run can find it
  bool ok() const { return failedFiles.empty() && failedRegistry.empty(); }
};

// Whether the log's header fits the system: the Uninstall key it names
// exists, its UninstallString names `uninstallerPath` (the program in the
// install folder, not a TEMP copy), and its DisplayName is the product name
// followed by DisplayVersion, as Setup writes them (the header's name being
// that name cut as the header stores it: GBK, 255 bytes, whole characters).
// Without that key the install ended before its last step: the log is taken
// only when no other Uninstall entry names this program (else the header's
// key name is damaged) and every recorded file lies under the uninstaller's
// folder or is a shortcut (.lnk/.url); folders are removed only when empty
// wherever they are.
struct HeaderCheck {
  bool ok = false;
  bool entryExists = false;
  std::u16string reason;  // the user's text when !ok
};
HeaderCheck CheckLogHeader(const UninstallLog& log, const std::u16string& uninstallerPath, IUninstallSystem& system);

// `uninstallerPath` and `logPath`: the program's own file and its log.
UninstallResult RunUninstall(const UninstallLog& log, const std::u16string& uninstallerPath, const std::u16string& logPath,
                             IUninstallSystem& system);

}  // namespace zuvo::setup
