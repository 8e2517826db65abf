/*
 * Builds the whole install as an ordered list of actions without touching the system, asking the
 * probe only what already exists. While actions are appended, a predicted uninstall log
 * (`predicted_`) records what the run will create; a simulated directory maker lets it treat a
 * folder planned earlier as already present. Planner holds the shared state: the plan under
 * construction, the set of folders already ensured, and the script entries actually copied, which
 * PostProcessFiles reads later. Any step may refuse; Run returns the first refusal instead of a
 * plan. Free functions beside it merge logs, match OS filters, map shortcut locations to folders
 * and rewrite script sources to installed paths before planning.
 */
#include "setup/install/install_plan.h"

#include <set>

#include "setup/install/command_lines.h"
#include "setup/install/install_paths.h"
#include "setup/payload/payload_error.h"
#include "setup/payload/setup_file_plan.h"
#include "setup/script/comma_text.h"
#include "setup/script/script_keys.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Appended to the app-data folder for quick-launch shortcuts; PlanShortcut also looks for it in a
// shortcut's folder to decide pinning.
constexpr std::u16string_view kQuickLaunchTail = u"\\Microsoft\\Internet Explorer\\Quick Launch";

// CreateDirs against the probe: a folder made earlier in the plan exists.
class SimulatedDirectories final : public IDirectoryMaker {
 public:
  explicit SimulatedDirectories(IInstallProbe& probe) : probe_(probe) {}
  // A path exists if this run planned it or the probe finds it; the ASCII-lowered key makes
  // "C:\App" and "c:\app" one folder.
  bool DirectoryExists(const std::u16string& path) override {
    return made_.count(AsciiLowered(path)) > 0 || probe_.DirectoryExists(path);
  }
  // Nothing is created: recording the path and returning true lets CreateDirs treat deeper levels,
  // and later plans of the same folder, as present.
  bool MakeDirectory(const std::u16string& path) override {
    made_.insert(AsciiLowered(path));
    return true;
  }

 private:
  IInstallProbe& probe_;
  std::set<std::u16string> made_;
};

PlanRefusal Refuse(FailureKind kind, std::u16string_view path) { return PlanRefusal{kind, std::u16string(path)}; }

// Any ".." piece refuses the target, so "C:\App\..\Windows" fails even though it is absolute.
bool HasParentPiece(std::u16string_view path) {
  for (const std::u16string& piece : SplitPathPieces(path))
    if (piece == u"..") return true;
  return false;
}

// PrepareOldFiles, PlanFile and thereby PostProcessFiles share this test, so they agree on which
// file entries this run writes.
bool CopiedThisRun(const TCOMPILE_FILE_DATA& f, std::u16string_view version) {
  return f.kind == kFileKindFile && (f.flags & kFileFlagInstall) && OsFilterMatches(f.osFilter, version);
}

class Planner {
 public:
  Planner(const TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms, const InstallEnvironment& environment)
      : script_(script), parms_(parms), env_(environment), probe_(*environment.probe), dirs_(probe_) {}

  Expected<InstallPlan, PlanRefusal> Run() {
    installFolder_ = NormalizeInstallFolder(parms_.installFolder);
    // Checked with a "\" appended, the same form MakeFolders checks; a failure names the folder
    // without it.
    if (auto st = RequireTarget(installFolder_, u"\\"); !st) return st.error();
    version_ = OsVersionText(env_.osMajor, env_.osMinor);
    plan_.uninstaller = script_.UninstallEnabled();

    AddComponents(kComponentBeforeFiles);
    PrepareOldFiles();
    // The uninstaller program and its write-ahead log save come before any folder or file action,
    // so the log is on disk before the first thing it records.
    if (plan_.uninstaller)
      if (auto st = PlanUninstallerProgram(); !st) return st.error();
    for (const auto& f : script_.Files()) {
      if (f.kind != kFileKindDirectory) continue;
      const std::u16string folder = NormalizeInstallFolder(f.source);
      if (auto st = MakeFolders(folder); !st) return st.error();
    }
    for (const auto& f : script_.Files())
      if (auto st = PlanFile(f); !st) return st.error();
    for (const auto& r : script_.RegValues()) {
      InstallAction a{ActionKind::kWriteRegistry};
      a.reg = EncodeRegistryRecord(r, installFolder_, env_.env);
      a.regRecord = TUNS_REG_DATA{r.keyPath, r.valueName};
      plan_.actions.push_back(std::move(a));
      // A value the log cannot hold refuses only with an uninstaller; without one the write action
      // stays and the failure is ignored.
      if (auto st = predicted_.AddRegValue(r.keyPath, r.valueName); !st && plan_.uninstaller)
        return Refuse(FailureKind::kPathNotInLog, r.keyPath + u"\\" + r.valueName);
    }
    for (const auto& s : script_.Shortcuts())
      if (auto st = PlanShortcut(s, true); !st) return st.error();
    PostProcessFiles();
    AddComponents(kComponentAfterFiles);
    if (plan_.uninstaller)
      if (auto st = PlanUninstallerTail(); !st) return st.error();
    return std::move(plan_);
  }

 private:
  // The suffix is used only for the check; the refusal reports `path` as given.
  PlanStatus RequireTarget(std::u16string_view path, std::u16string_view suffix = {}) {
    const std::u16string full = std::u16string(path) + std::u16string(suffix);
    if (!IsAbsoluteTarget(full) || HasParentPiece(full)) return Refuse(FailureKind::kNotFullPath, path);
    return Unit{};
  }

  // A log failure matters only when an uninstaller will read the log; otherwise the planned action
  // stands.
  PlanStatus Record(Status st, std::u16string_view path) {
    if (!st && plan_.uninstaller) return Refuse(FailureKind::kPathNotInLog, path);
    return Unit{};
  }

  PlanStatus MakeFolders(const std::u16string& folder) {
    if (auto st = RequireTarget(folder, u"\\"); !st) return st;
    // A folder made (or found) once stays: no second walk of its levels.
    if (!ensured_.insert(AsciiLowered(folder)).second) return Unit{};
    // CreateDirs walks the levels against `dirs_`, so a level planned earlier is not logged twice;
    // the action is pushed only after the prediction succeeded.
    if (auto st = predicted_.CreateDirs(folder, dirs_); !st) return Record(st, folder);
    InstallAction a{ActionKind::kMakeFolders};
    a.path = folder;
    plan_.actions.push_back(std::move(a));
    return Unit{};
  }

  // A component runs only in its own phase, when the user chose it and ComponentNeeded says so for
  // this system.
  void AddComponents(std::uint8_t phase) {
    for (const auto& c : script_.Components()) {
      if (c.phase != phase || !ComponentChosen(parms_, c.name) || !ComponentNeeded(c, probe_)) continue;
      InstallAction a{ActionKind::kRunProgram};
      a.command = ComponentCommand(c.packageFile);
      a.path = c.packageFile;
      a.description = c.name;
      a.component = true;
      plan_.actions.push_back(std::move(a));
    }
  }

  // Readies what the copy will overwrite: existing folders of directory entries, and existing
  // files this run copies, get attributes cleared, and registered files get their commands run
  // with `false` first. A kept file is skipped because it will not be replaced.
  void PrepareOldFiles() {
    for (const auto& f : script_.Files()) {
      if (f.kind == kFileKindDirectory) {
        const std::u16string folder = NormalizeInstallFolder(f.source);
        if (probe_.DirectoryExists(folder)) plan_.actions.push_back(InstallAction{ActionKind::kClearAttributes, folder});
        continue;
      }
      if (!CopiedThisRun(f, version_) || !probe_.FileExists(f.source) || (f.flags & kFileFlagKeep)) continue;
      plan_.actions.push_back(InstallAction{ActionKind::kClearAttributes, f.source});
      if (f.flags & kFileFlagRegisterServer) RunProgram(RegisterServerCommand(f.source, false), f.source);
      if (f.flags & kFileFlagSelfRegister) RunProgram(SelfRegistrationCommand(f.source, false), f.source);
    }
  }

  void RunProgram(std::u16string command, const std::u16string& path) {
    InstallAction a{ActionKind::kRunProgram};
    a.command = std::move(command);
    a.path = path;
    plan_.actions.push_back(std::move(a));
  }

  PlanStatus PlanUninstallerProgram() {
    // The name is checked before it is built into both the program and the log file names.
    if (!IsSafeItemName(parms_.uninstallerName)) return Refuse(FailureKind::kBadItemName, parms_.uninstallerName);
    const std::u16string folder = NormalizeInstallFolder(ExpandPath(parms_.uninstallerFolder, installFolder_, env_.env));
    plan_.uninstallerPath = JoinPath(folder, parms_.uninstallerName + u".exe");
    plan_.logPath = JoinPath(folder, parms_.uninstallerName + u".log");
    if (auto st = MakeFolders(folder); !st) return st;
    plan_.actions.push_back(InstallAction{ActionKind::kWriteUninstaller, plan_.uninstallerPath});
    InstallAction save{ActionKind::kSaveLog, plan_.logPath};
    plan_.actions.push_back(std::move(save));
    return Unit{};
  }

  PlanStatus PlanFile(const TCOMPILE_FILE_DATA& f) {
    if (!CopiedThisRun(f, version_)) return Unit{};
    if (auto st = RequireTarget(f.source); !st) return st;
    if (auto st = MakeFolders(FolderOfPath(f.source)); !st) return st;
    // Keep applies only to a file already present; a Keep file that is absent is copied like any
    // other.
    const bool kept = (f.flags & kFileFlagKeep) && probe_.FileExists(f.source);
    InstallAction a{kept ? ActionKind::kKeepFile : ActionKind::kCopyFile, f.source};
    a.fileId = f.id;
    a.flags = f.flags;
    a.size = f.size;
    a.fileTime = f.fileTime;
    plan_.actions.push_back(std::move(a));
    if (!kept) {
      plan_.totalBytes += f.size;
      ++plan_.filesToCopy;
      // Holds the address of the script's own entry; PostProcessFiles matches by address, so the
      // script's file list must not change between the two passes.
      copied_.push_back(&f);
    }
    return Predict(f.source, f.flags);
  }

  // Into the write-ahead log only what does not exist yet; an existing file
  // (perhaps the user's, of the same name) is recorded by the executor once
  // this run has written it. Its path must still fit the log.
  PlanStatus Predict(const std::u16string& path, std::uint16_t flags) {
    // A path that does not exist yet goes into the write-ahead log.
    if (!probe_.FileExists(path)) return Record(predicted_.AddFile(path, flags, kUnsKindFile), path);
    // A throwaway log takes an existing file only to test that its path fits the log; nothing from
    // it is kept.
    TCustomUnsLib scratch;
    return Record(scratch.AddFile(path, flags, kUnsKindFile), path);
  }

  PlanStatus PlanShortcut(const TCOMPILE_SHOTCUT_DATA& s, bool mayPin) {
    std::u16string folder = ShortcutFolder(s.location, parms_, env_.specialFolder);
    // An empty folder means the location is unknown or its choice is off: no shortcut, and no
    // refusal.
    if (folder.empty()) return Unit{};
    if (s.type == kShortcutLinkIfTarget && s.target.empty()) return Unit{};
    if (!IsSafeItemName(s.name)) return Refuse(FailureKind::kBadItemName, s.name);
    if (auto st = MakeFolders(folder); !st) return st;
    const bool url = s.type == kShortcutUrl;
    InstallAction a{url ? ActionKind::kMakeUrl : ActionKind::kMakeLink};
    a.path = JoinPath(folder, s.name + (url ? u".url" : u".lnk"));
    a.target = s.target;
    a.arguments = s.arguments;
    a.description = s.description;
    a.icon = s.icon;
    a.workFolder = FolderOfPath(s.target);
    if (a.workFolder.size() == 2 && a.workFolder[1] == u':') a.workFolder += u'\\';  // "D:" would be drive D's current folder
    // Only .lnk shortcuts, on OS major 6 or later, in the quick-launch folder are pinned; the
    // uninstaller's shortcut passes `mayPin` false.
    a.pin = mayPin && s.type == kShortcutLink && env_.osMajor >= 6 &&
            folder.find(kQuickLaunchTail) != std::u16string::npos;
    // Copied because `a` is moved into the plan on the next line.
    const std::u16string path = a.path;
    plan_.actions.push_back(std::move(a));
    return Predict(path, 0);
  }

  // Directory entries always get their attributes set, present before or not; a file entry gets
  // post steps only if PlanFile copied it, so kept and skipped files get none.
  void PostProcessFiles() {
    for (const auto& f : script_.Files()) {
      if (f.kind == kFileKindDirectory) {
        InstallAction a{ActionKind::kSetAttributes, NormalizeInstallFolder(f.source)};
        a.flags = f.flags;
        plan_.actions.push_back(std::move(a));
        continue;
      }
      bool copied = false;
      for (const auto* c : copied_) copied = copied || c == &f;
      if (!copied) continue;
      if (f.flags & kFileFlagRunAtStartup) {
        InstallAction a{ActionKind::kAddRunKey, f.source};
        a.valueName = FileNameOfPath(f.source);
        a.text = QuotePath(f.source);
        plan_.actions.push_back(std::move(a));
      }
      // Registration runs here with `true`, after the copy, mirroring the `false` run in
      // PrepareOldFiles before it.
      if (f.flags & kFileFlagRegisterServer) RunProgram(RegisterServerCommand(f.source, true), f.source);
      if (f.flags & kFileFlagSelfRegister) RunProgram(SelfRegistrationCommand(f.source, true), f.source);
      if (f.flags & kFileFlagRunAfterCopy) plan_.actions.push_back(InstallAction{ActionKind::kRunFile, f.source});
      // Each copied file ends with either a registry import or a finish step, never both.
      if (f.flags & kFileFlagRegistryFile) {
        InstallAction a{ActionKind::kImportRegFile, f.source};
        a.command = ImportRegFileCommand(f.source);
        plan_.actions.push_back(std::move(a));
      } else {
        InstallAction finish{ActionKind::kFinishFile, f.source};
        finish.flags = f.flags;
        finish.fileTime = f.fileTime;
        plan_.actions.push_back(std::move(finish));
      }
    }
  }

  // The uninstaller's own shortcut uses the parms location and the uninstaller's name, and is
  // planned before the final log save so the log includes it.
  PlanStatus PlanUninstallerTail() {
    TCOMPILE_SHOTCUT_DATA link;
    link.location = parms_.uninstallerShortcutLocation;
    link.name = parms_.uninstallerName;
    link.target = plan_.uninstallerPath;
    link.type = kShortcutLink;
    if (auto st = PlanShortcut(link, false); !st) return st;
    InstallAction save{ActionKind::kSaveLog, plan_.logPath};
    save.finalLog = true;
    plan_.actions.push_back(std::move(save));

    UninstallEntry& e = plan_.entry;
    auto key = script_.GetUninstallKeyName();
    e.keyName = key ? *key : std::u16string();
    e.displayIcon = plan_.uninstallerPath;
    // Joined with no separator: product "Foo" and version "1.0" give "Foo1.0".
    e.displayName = script_.GetProductName() + script_.GetProductVersion();
    e.displayVersion = script_.GetProductVersion();
    e.urlInfoAbout = script_.GetAuthorUrl();
    e.publisher = script_.GetAuthorName();
    e.uninstallString = QuotePath(plan_.uninstallerPath);
    e.installDir = installFolder_;
    plan_.actions.push_back(InstallAction{ActionKind::kWriteUninstallKey});

    // Header names are set last, then the log is copied, so `plannedLog` holds every prediction up
    // to the uninstaller's shortcut.
    predicted_.SetHeaderNames(script_.GetProductName(), e.keyName);
    plan_.plannedLog = predicted_.Log();
    return Unit{};
  }

  const TCompileInfo& script_;
  const TINSTALL_PROCESS_PARMS& parms_;
  const InstallEnvironment& env_;
  IInstallProbe& probe_;
  SimulatedDirectories dirs_;
  TCustomUnsLib predicted_;
  InstallPlan plan_;
  std::u16string installFolder_;
  std::u16string version_;
  // Entries PlanFile copied, in script order; read only by PostProcessFiles.
  std::vector<const TCOMPILE_FILE_DATA*> copied_;
  // ASCII-lowered folders MakeFolders has handled once, refused or not.
  std::set<std::u16string> ensured_;
};

}  // namespace

Expected<InstallPlan, PlanRefusal> PlanInstall(const TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms,
                                               const InstallEnvironment& environment) {
  return Planner(script, parms, environment).Run();
}

// Example: previous files A, B and current b, C merge to A, b, C, since B and b match without
// Latin case. Registry records compare on lowered "key|value".
UninstallLog MergeUninstallLogs(const UninstallLog& previous, const UninstallLog& current) {
  std::set<std::u16string> files, values;
  for (const auto& f : current.files) files.insert(AsciiLowered(f.path));
  for (const auto& r : current.regValues) values.insert(AsciiLowered(r.keyPath + u"|" + r.valueName));
  // Starts from `current` so its header survives; the two lists are rebuilt below.
  UninstallLog merged = current;
  merged.files.clear();
  merged.regValues.clear();
  for (const auto& f : previous.files)
    if (files.insert(AsciiLowered(f.path)).second) merged.files.push_back(f);
  for (const auto& r : previous.regValues)
    if (values.insert(AsciiLowered(r.keyPath + u"|" + r.valueName)).second) merged.regValues.push_back(r);
  merged.files.insert(merged.files.end(), current.files.begin(), current.files.end());
  merged.regValues.insert(merged.regValues.end(), current.regValues.begin(), current.regValues.end());
  return merged;
}

// For example 6 and 1 give "6.1".
std::u16string OsVersionText(int major, int minor) {
  return Utf8ToUtf16(std::to_string(major) + "." + std::to_string(minor));
}

bool OsFilterMatches(std::u16string_view filter, std::u16string_view versionText) {
  // An empty filter matches every version; otherwise a substring search with Latin case ignored.
  return filter.empty() || AsciiLowered(filter).find(AsciiLowered(versionText)) != std::u16string::npos;
}

std::u16string ShortcutFolder(std::u16string_view location, const TINSTALL_PROCESS_PARMS& parms,
                              const SpecialFolderProvider& specialFolder) {
  // The first piece picks one of three known locations, each allowed only by its parms switch;
  // further pieces become subfolders.
  const std::vector<std::u16string> pieces = SplitPathPieces(location);
  if (pieces.empty()) return {};
  std::u16string folder;
  if (pieces[0] == u"开始菜单") {
    if (!parms.startMenuShortcuts) return {};
    folder = specialFolder(kCsidlPrograms);
    // Only the Programs location takes the user's start-menu folder under it.
    if (!parms.startMenuFolder.empty()) folder = JoinPath(folder, parms.startMenuFolder);
  } else if (pieces[0] == u"桌面") {
    if (!parms.desktopShortcuts) return {};
    folder = specialFolder(kCsidlDesktop);
  } else if (pieces[0] == u"快速启动栏") {
    if (!parms.quickLaunchShortcuts) return {};
    folder = JoinPath(specialFolder(kCsidlAppData), kQuickLaunchTail);
  } else {
    return {};
  }
  // A special folder the provider cannot name gives no shortcut.
  if (folder.empty()) return {};
  for (std::size_t i = 1; i < pieces.size(); ++i) folder = JoinPath(folder, pieces[i]);
  while (folder.size() > 3 && folder.back() == u'\\') folder.pop_back();
  return folder;
}

PlanStatus ResolveFilePaths(TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms, const EnvLookup& env) {
  const std::u16string installFolder = NormalizeInstallFolder(parms.installFolder);
  for (auto& f : script.Files()) {
    if (f.kind != kFileKindFile && f.kind != kFileKindDirectory) continue;
    const std::u16string old = f.source;
    std::u16string name;
    // A directory entry with no file-name piece keeps an empty name and resolves to its folder.
    if (!FileNameOfPath(old).empty() || f.kind == kFileKindFile) {
      // SafeFileName throws PayloadError for a name that could leave its folder; it becomes a
      // refusal naming the old source.
      try {
        name = SafeFileName(old);
      } catch (const PayloadError&) {
        return Refuse(FailureKind::kBadItemName, old);
      }
    }
    const std::u16string base = ExpandPath(f.installFolder, installFolder, env);
    f.source = JoinPath(base, u"") + u"\\" + name;
    // A directory entry has no source: an empty target is not "its" file.
    if (old.empty()) continue;
    for (auto& s : script.Shortcuts()) {
      if (s.target == old) s.target = f.source;
      // Runs after the target is rewritten, so an empty icon takes the new path when the target
      // named this entry.
      if (s.icon.empty()) s.icon = s.target;
      if (s.icon == old) s.icon = f.source;
    }
    // These finish-page options are comma text of caption and target; a target naming the old
    // source, case-blind, is rewritten with its caption kept.
    for (const char16_t* key : {keys::kRunApp, keys::kReadme}) {
      const std::u16string value = script.GetValue(keys::kPageFinish, key);
      if (value.empty() || !EqualsIgnoreAsciiCase(TCompileInfo::GetOptionTarget(value), old)) continue;
      script.SetValue(keys::kPageFinish, key, WriteCommaText({TCompileInfo::GetOptionCaption(value), f.source}));
    }
  }
  return Unit{};
}

}  // namespace zuvo::setup
