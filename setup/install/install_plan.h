#pragma once
// The install as an ordered list of typed actions, computed before anything
// is created: the Win32 executor runs it, the tests read it. The plan also
// holds the write-ahead uninstall log: every folder, file, shortcut and
// registry record the run may create, saved before the first of them. A
// file or shortcut that already exists is left out of it (it may be the
// user's): the executor records it once it has written it.
//
// Order: components before the files; old files prepared (attributes,
// unregister); the uninstaller's folder, program and write-ahead log; the
// folders of directory entries; the files (each folder first); registry
// values; shortcuts; post steps of the copied files; components after the
// files; the uninstaller's shortcut, the final log, the Uninstall entry.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "setup/install/failure_text.h"
#include "setup/install/install_parms.h"
#include "setup/install/install_values.h"
#include "setup/script/compile_info.h"
#include "setup/script/expected.h"
#include "setup/script/uninstall_log.h"

namespace zuvo::setup {

// Special folders (CSIDL numbers) the shortcuts use.
inline constexpr int kCsidlDesktop = 0;
inline constexpr int kCsidlPrograms = 2;
inline constexpr int kCsidlAppData = 26;
using SpecialFolderProvider = std::function<std::u16string(int csidl)>;

// What the planner asks of the system, so the tests can fake it.
class IInstallProbe : public IRegistryReader {
 public:
  virtual bool DirectoryExists(const std::u16string& path) = 0;
  virtual bool FileExists(const std::u16string& path) = 0;
};

struct InstallEnvironment {
  EnvLookup env;
  SpecialFolderProvider specialFolder;
  int osMajor = 6;
  int osMinor = 1;
  IInstallProbe* probe = nullptr;
};

// The folder a shortcut location names, or empty when it makes no shortcut
// (unknown first piece, or its choice is off).
std::u16string ShortcutFolder(std::u16string_view location, const TINSTALL_PROCESS_PARMS& parms,
                              const SpecialFolderProvider& specialFolder);

// Why the install is refused before anything is made: the kind of the
// user's message (a language text) and the path or name it is about.
struct PlanRefusal {
  FailureKind kind = FailureKind::kOther;
  std::u16string path;
};
using PlanStatus = Expected<Unit, PlanRefusal>;

// Rewrites every kind-0/1 entry's source to its installed path, the shortcut
// targets and icons that named it, and the run-program and read-me options.
// Fails on a file name that could leave its folder.
[[nodiscard]] PlanStatus ResolveFilePaths(TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms, const EnvLookup& env);

enum class ActionKind {
  kRunProgram,        // command, path; waited for (components to their end, description = the
                      // component's name; regsvr32 and self-registration up to a limit)
  kClearAttributes,   // path: normal attributes before an overwrite
  kMakeFolders,       // path: every missing level created and recorded
  kWriteUninstaller,  // path: the uninstaller image
  kSaveLog,           // path; finalLog: the recorder, else the plan's write-ahead log
  kCopyFile,          // fileId, path, flags, size
  kKeepFile,          // path, flags: an existing kept file, only recorded
  kWriteRegistry,     // reg, regRecord
  kMakeLink,          // path, target, arguments, description, icon, workFolder, pin
  kMakeUrl,           // path, target, icon
  kAddRunKey,         // valueName, text
  kRunFile,           // path
  kImportRegFile,     // path: regedit /s, waited for, then the file deleted
  kSetAttributes,     // path, flags (a folder of a directory entry)
  kFinishFile,        // path, flags, fileTime: attributes from the flags and the file time, in one call
  kWriteUninstallKey  // the entry
};

struct InstallAction {
  ActionKind kind = ActionKind::kRunProgram;
  std::u16string path;
  std::u16string command;
  std::uint32_t fileId = 0;
  std::uint16_t flags = 0;
  std::int64_t size = 0;
  double fileTime = 0.0;
  RegistryWrite reg;
  TUNS_REG_DATA regRecord;
  std::u16string target, arguments, description, icon, workFolder;
  bool pin = false;
  bool finalLog = false;
  bool component = false;  // kRunProgram: a component package
  std::u16string valueName, text;
};

// The Uninstall registry entry, all text values.
struct UninstallEntry {
  std::u16string keyName;
  std::u16string displayIcon, displayName, displayVersion, urlInfoAbout, publisher, uninstallString, installDir;
};

struct InstallPlan {
  std::vector<InstallAction> actions;
  UninstallLog plannedLog;       // the write-ahead log (empty without uninstaller): what does not exist yet
  bool uninstaller = false;
  std::u16string uninstallerPath, logPath;
  UninstallEntry entry;
  std::int64_t totalBytes = 0;   // bytes of the files that will be copied
  std::size_t filesToCopy = 0;
};

// `script` has been through ResolveFilePaths. Refuses (nothing planned) a
// target that is not absolute, a bad shortcut or uninstaller name, and with
// the uninstaller a recorded path GBK cannot hold.
[[nodiscard]] Expected<InstallPlan, PlanRefusal> PlanInstall(const TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms,
                                                             const InstallEnvironment& environment);

// A reinstall over an earlier install of the product: the earlier log's
// records that this run does not record again (folders that now exist, files
// it keeps) come first, so one uninstall still removes all of them. Paths and
// registry records compare without Latin case; the header is `current`'s.
UninstallLog MergeUninstallLogs(const UninstallLog& previous, const UninstallLog& current);

// "major.minor", as the OS filter holds it.
std::u16string OsVersionText(int major, int minor);
// Empty filter, or the version text stands in it (small letters).
bool OsFilterMatches(std::u16string_view filter, std::u16string_view versionText);

}  // namespace zuvo::setup
