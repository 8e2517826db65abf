/*
 * Checks an uninstall log's header against the system, then undoes what the log records, doing
 * every file, registry and process action through IUninstallSystem. RunUninstall works in stages.
 * It unregisters servers, clears Run values, and deletes file and registry records in reverse log
 * order, then removes folders. Only when nothing has failed so far does it remove the uninstaller,
 * its Uninstall key and its log, and then the folders that held them. Failures, kept items and
 * restart-pending items are gathered in one UninstallResult.
 */
#include "components/uninstaller/uninstall_engine.h"

#include <set>

#include "setup/install/command_lines.h"
#include "setup/install/install_paths.h"
#include "setup/script/script_records.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Strips one pair of quotes only when both ends have one. "\"C:\x.exe\"" gives C:\x.exe, while a
// lone leading quote stays.
std::u16string Unquoted(std::u16string_view s) {
  if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') s = s.substr(1, s.size() - 2);
  return std::u16string(s);
}

// True only for a path strictly inside the folder, with case ignored. "C:\A\b" is below "C:\A",
// but "C:\AB\c" is not, because the next character is no backslash, and "C:\A\" itself is not.
bool IsBelow(std::u16string_view path, std::u16string_view folder) {
  return path.size() > folder.size() + 1 && StartsWithIgnoreCase(path, folder) && path[folder.size()] == u'\\';
}

bool IsShortcut(std::u16string_view path) {
  const std::u16string lower = AsciiLowered(path);
  return lower.ends_with(u".lnk") || lower.ends_with(u".url");
}

// Names a failed record: the subkey alone for a key record, or subkey\value for a value record.
std::u16string RegistryName(const TUNS_REG_DATA& r) {
  const RegistryKeyPath key = SplitRegistryKeyPath(r.keyPath, true);
  return key.subkey + (r.valueName.empty() ? u"" : u"\\" + r.valueName);
}

// Files the install did not write that stand below `folder`.
bool HoldsOtherFiles(const std::u16string& folder, const std::set<std::u16string>& recorded, IUninstallSystem& system) {
  // Looks up lower-cased paths, so `recorded` must hold lower-cased entries. Any unrecorded file
  // at any depth, such as a user's own file, counts.
  for (const auto& f : system.FilesBelow(folder))
    if (!recorded.count(AsciiLowered(f))) return true;
  return false;
}

// DisplayName is the product name followed by DisplayVersion, whole; the
// header holds the name cut to its field, so the name is compared cut so.
bool NameMatchesEntry(const std::u16string& headerName, const UninstallEntryValues& entry) {
  // A DisplayName that does not end with DisplayVersion fails at once. Otherwise the part before
  // the version is cut as the header stores it and compared whole.
  if (!entry.displayName.ends_with(entry.displayVersion)) return false;
  const auto stored =
      HeaderNameAsStored(std::u16string_view(entry.displayName).substr(0, entry.displayName.size() - entry.displayVersion.size()));
  return stored && *stored == headerName;
}

}  // namespace

HeaderCheck CheckLogHeader(const UninstallLog& log, const std::u16string& uninstallerPath, IUninstallSystem& system) {
  HeaderCheck out;
  // An empty key name skips the lookup and takes the no-entry checks below.
  const std::optional<UninstallEntryValues> entry =
      log.keyName.empty() ? std::nullopt : system.ReadUninstallKey(log.keyName);
  if (entry) {
    out.entryExists = true;
    if (!EqualsIgnoreAsciiCase(Unquoted(entry->uninstallString), uninstallerPath))
      out.reason = u"卸载信息中的卸载程序不是本程序：" + entry->uninstallString;
    else if (!NameMatchesEntry(log.productName, *entry))
      out.reason = u"卸载记录中的产品名称与卸载信息不符：" + log.productName;
    // With an entry the check ends here; ok holds only when neither the UninstallString nor the
    // name mismatched.
    out.ok = out.reason.empty();
    return out;
  }
  // No entry under the log's key, yet another entry names this program: the log's key name is
  // taken as wrong.
  if (system.AnyUninstallKeyNames(uninstallerPath)) {
    out.reason = u"卸载记录中的注册表项名称与卸载信息不符：" + log.keyName;
    return out;
  }
  const std::u16string folder = FolderOfPath(uninstallerPath);
  for (const auto& f : log.files) {
    // Folder records and shortcuts may lie anywhere. Any other file outside the uninstaller's
    // folder rejects the log.
    if (f.kind != kUnsKindFile || IsBelow(f.path, folder) || IsShortcut(f.path)) continue;
    out.reason = u"卸载记录中的文件不在卸载程序的文件夹中：" + f.path;
    return out;
  }
  out.ok = true;
  return out;
}

UninstallResult RunUninstall(const UninstallLog& log, const std::u16string& uninstallerPath, const std::u16string& logPath,
                             IUninstallSystem& system) {
  UninstallResult result;
  // Includes the uninstaller and its log so that neither counts as a user's file beside a
  // keep-flag file.
  std::set<std::u16string> recorded = {AsciiLowered(uninstallerPath), AsciiLowered(logPath)};
  for (const auto& f : log.files)
    if (f.kind == kUnsKindFile) recorded.insert(AsciiLowered(f.path));

  // Unregistration runs first, while the recorded files still exist. A missing file is skipped.
  for (const auto& f : log.files) {
    if (f.kind != kUnsKindFile || !system.FileExists(f.path)) continue;
    if (f.flags & kFileFlagSelfRegister) system.RunAndWait(SelfRegistrationCommand(f.path, false));
    if (f.flags & kFileFlagRegisterServer) system.RunAndWait(RegisterServerCommand(f.path, false));
  }
  for (const auto& f : log.files) {
    if (f.kind != kUnsKindFile || !(f.flags & kFileFlagRunAtStartup)) continue;
    const std::u16string name = FileNameOfPath(f.path);
    // The value is deleted only when its data is the file's path, bare or quoted, so a value of
    // that name set by another program stays. No value means nothing to do.
    const std::optional<std::u16string> data = system.ReadRunValue(name);
    if (data && (EqualsIgnoreAsciiCase(*data, f.path) || EqualsIgnoreAsciiCase(*data, QuotePath(f.path))) &&
        !system.DeleteRunValue(name))
      result.failedRegistry.push_back(u"Run\\" + name);
  }
  for (auto it = log.files.rbegin(); it != log.files.rend(); ++it) {
    if (it->kind != kUnsKindFile || !system.FileExists(it->path)) continue;
    if (EqualsIgnoreAsciiCase(it->path, uninstallerPath) || EqualsIgnoreAsciiCase(it->path, logPath)) continue;
    // The game list stays with the games the user keeps, so a reinstall
    // shows them again.
    if ((it->flags & kFileFlagKeep) && HoldsOtherFiles(FolderOfPath(it->path), recorded, system)) {
      result.keptFiles.push_back(it->path);
      continue;
    }
    if (!system.RemoveFile(it->path)) result.failedFiles.push_back(it->path);
  }
  for (auto it = log.regValues.rbegin(); it != log.regValues.rend(); ++it) {
    const RegistryKeyPath key = SplitRegistryKeyPath(it->keyPath, true);
    // An empty value name is a key record, removed only when empty. "@" becomes the empty name of
    // the default value.
    const bool gone = it->valueName.empty()
                          ? system.DeleteKeyIfEmpty(key.root, key.subkey)
                          : system.DeleteValue(key.root, key.subkey, it->valueName == u"@" ? u"" : it->valueName);
    if (!gone) result.failedRegistry.push_back(RegistryName(*it));
  }

  // Folders: those that hold the uninstaller wait for it.
  std::vector<std::u16string> ownFolders;
  auto removeFolder = [&](const std::u16string& path) {
    switch (system.RemoveEmptyDirectory(path)) {
      case FolderOutcome::kRemoved: break;
      case FolderOutcome::kNotEmpty: result.keptFolders.push_back(path); break;
      case FolderOutcome::kFailed: result.failedFiles.push_back(path); break;
    }
  };
  for (auto it = log.files.rbegin(); it != log.files.rend(); ++it) {
    if (it->kind != kUnsKindFolder || !system.DirectoryExists(it->path)) continue;
    // A folder holding the uninstaller or its log cannot go before them, so it waits in
    // ownFolders.
    if (IsBelow(uninstallerPath, it->path) || IsBelow(logPath, it->path))
      ownFolders.push_back(it->path);
    else
      removeFolder(it->path);
  }
  // Taken before the uninstaller goes: any failure so far keeps the uninstaller, key and log for a
  // later run.
  const bool othersGone = result.ok();
  if (othersGone && system.FileExists(uninstallerPath)) {
    std::u16string pending;
    // kAtRestart fills `pending` with the file's current, possibly moved path, which is what later
    // marks a folder as holding only pending files.
    switch (system.RemoveOwnProgram(uninstallerPath, pending)) {
      case RemoveOutcome::kRemoved: break;
      case RemoveOutcome::kAtRestart: result.atRestart.push_back(pending); break;
      case RemoveOutcome::kFailed: result.failedFiles.push_back(uninstallerPath); break;
    }
  }
  // Key, then log, each only while nothing has failed, so a key that stays keeps the log too.
  if (result.ok() && !log.keyName.empty() && !system.DeleteUninstallKey(log.keyName))
    result.failedRegistry.push_back(u"Uninstall\\" + log.keyName);
  if (result.ok() && system.FileExists(logPath) && !system.RemoveFile(logPath)) result.failedFiles.push_back(logPath);
  // Read after the attempts, so a log already absent also counts as removed.
  result.logRemoved = !system.FileExists(logPath);

  const bool ownGone = result.ok();  // else the folders keep the uninstaller and its log for the next run
  for (const auto& folder : ownFolders) {
    if (!ownGone) continue;
    if (!result.atRestart.empty() && system.DirectoryExists(folder)) {
      const std::vector<std::u16string> below = system.FilesBelow(folder);
      bool onlyPending = !below.empty();
      for (const auto& f : below) {
        bool pending = false;
        for (const auto& p : result.atRestart) pending = pending || EqualsIgnoreAsciiCase(p, f);
        onlyPending = onlyPending && pending;
      }
      if (onlyPending) {
        if (system.RemoveDirectoryAtRestart(folder))
          result.atRestart.push_back(folder);
        else
          result.failedFiles.push_back(folder);
        continue;
      }
    }
    // Removed only when empty; a folder that still holds something is reported in keptFolders.
    removeFolder(folder);
  }
  return result;
}

}  // namespace zuvo::setup
