/*
 * Carries out the uninstaller's file and registry operations on Windows, and checks each delete by
 * looking again afterwards instead of trusting the API's return value. File and folder removal go
 * through RemoveClearingAttributes, which strips blocking attributes, runs the delete, confirms
 * the result with Gone and restores the attributes if the item is still there. Registry deletes
 * likewise reopen or requery the key or value and count only ERROR_FILE_NOT_FOUND as success,
 * while a key or value that was missing from the start counts as already deleted. The
 * uninstaller's own running executable goes through RemoveOwnProgram, which parks it elsewhere or
 * schedules it for deletion at restart when it cannot be deleted directly.
 */
#include "components/uninstaller/win32_uninstall_system.h"

#include <windows.h>

#include "common/win32/handles.h"
#include "common/win32/wide.h"
#include "setup/install/win32/install_system.h"
#include "setup/install/win32/install_wizard.h"
#include "setup/install/win32/setup_processes.h"
#include "setup/payload/win32/temp_files.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Only "not found" proves a delete: an error reading the attributes does not.
bool Gone(const std::wstring& path) {
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  // GetLastError is read straight after the failing call, before another call can overwrite it.
  const DWORD e = ::GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

// Read-only (or hidden, system) stops a delete: cleared for it, and put back
// when the thing stays, so what the user keeps is as it was.
template <typename Remove>
bool RemoveClearingAttributes(const std::wstring& path, DWORD plain, Remove remove) {
  const DWORD old = ::GetFileAttributesW(path.c_str());
  // plain is the attribute set the path is reduced to, FILE_ATTRIBUTE_NORMAL for files and
  // FILE_ATTRIBUTE_DIRECTORY for folders. Any extra bit, such as read-only or archive, makes clear
  // true, while a folder that carries only the directory bit gets no attribute write at all.
  const bool clear = old != INVALID_FILE_ATTRIBUTES && (old & ~plain) != 0;
  if (clear) ::SetFileAttributesW(path.c_str(), plain);
  // The callback's own return value is ignored; only Gone decides success.
  remove();
  if (Gone(path)) return true;
  // The old attributes are written back only when they were changed and the path survived.
  if (clear) ::SetFileAttributesW(path.c_str(), old);
  return false;
}

// A folder that cannot be listed counts as having no entries.
bool HasEntries(const std::wstring& folder) {
  WIN32_FIND_DATAW data{};
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool any = false;
  do {
    const std::wstring name = data.cFileName;
    // any becomes true at the first name other than . and .., and that also ends the loop.
    any = name != L"." && name != L"..";
  } while (!any && ::FindNextFileW(find, &data));
  ::FindClose(find);
  return any;
}

// Appends the full path of every non-directory entry below folder, recursing depth-first into
// subfolders. A folder that cannot be listed adds nothing and does not stop the walk.
void CollectFiles(const std::wstring& folder, std::vector<std::u16string>& out) {
  WIN32_FIND_DATAW data{};
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    // continue in a do-while jumps to the FindNextFileW condition, so the dot entries are skipped
    // without ending the listing.
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CollectFiles(folder + L"\\" + name, out);
    else
      out.push_back(FromWide(folder + L"\\" + name));
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
}

// A missing key is as good as a deleted one.
LSTATUS OpenKey(HKEY root, const std::wstring& subkey, REGSAM access, UniqueHKey& key) {
  // The raw status is returned so that callers can tell ERROR_FILE_NOT_FOUND apart from other
  // failures such as access denied.
  return ::RegOpenKeyExW(root, subkey.c_str(), 0, access, key.put());
}

bool KeyGone(HKEY root, const std::wstring& subkey) {
  UniqueHKey key;
  // Any failure other than "not found", access denied included, counts as not gone.
  return OpenKey(root, subkey, KEY_READ, key) == ERROR_FILE_NOT_FOUND;
}

bool DeleteValueChecked(HKEY root, const std::wstring& subkey, const wchar_t* name) {
  UniqueHKey key;
  const LSTATUS opened = OpenKey(root, subkey, KEY_SET_VALUE | KEY_QUERY_VALUE, key);
  // A missing key means the value is absent too, so the delete counts as done.
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  ::RegDeleteValueW(key.get(), name);
  // The result of RegDeleteValueW is not used; the follow-up query alone decides.
  return ::RegQueryValueExW(key.get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND;
}

std::optional<std::wstring> ReadText(HKEY key, const wchar_t* name) {
  wchar_t buffer[2048] = {};
  // size leaves out the last wchar_t and the buffer starts zeroed, so a value stored without a
  // terminator still ends in a null. At most 2047 characters fit. A longer value fails with
  // ERROR_MORE_DATA and gives nullopt, just like a missing value or one that is not a string.
  DWORD size = sizeof buffer - sizeof(wchar_t), type = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  // The string is built from the null-terminated buffer, so it stops at the first embedded null.
  return std::wstring(buffer);
}

std::u16string Unquoted(const std::wstring& s) {
  // Only one pair of enclosing double quotes is stripped. A lone quote, or quotes inside the
  // string, are kept as they are.
  if (s.size() >= 2 && s.front() == L'"' && s.back() == L'"') return FromWide(s.substr(1, s.size() - 2));
  return FromWide(s);
}

}  // namespace

bool Win32UninstallSystem::FileExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(ToWide(path).c_str());
  // Returns false for a folder and for any path whose attributes cannot be read.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32UninstallSystem::DirectoryExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(ToWide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::u16string> Win32UninstallSystem::FilesBelow(const std::u16string& folder) {
  std::vector<std::u16string> out;
  CollectFiles(ToWide(folder), out);
  return out;
}

bool Win32UninstallSystem::RemoveFile(const std::u16string& path) {
  const std::wstring p = ToWide(path);
  // Reducing the file to FILE_ATTRIBUTE_NORMAL drops read-only, hidden and system, so that
  // DeleteFileW is not blocked by them.
  return RemoveClearingAttributes(p, FILE_ATTRIBUTE_NORMAL, [&] { ::DeleteFileW(p.c_str()); });
}

RemoveOutcome Win32UninstallSystem::RemoveOwnProgram(const std::u16string& path, std::u16string& pending) {
  // An ordinary checked delete is tried first; only a file that survives it goes on to parking.
  if (RemoveFile(path)) return RemoveOutcome::kRemoved;
  // The launcher's running image cannot be deleted, but on its own volume it
  // can be moved out of the folder (never copied: the copy's source would
  // stay). Into TEMP when TEMP is on that volume, as before; else beside
  // the folder under a hidden name, so the folder goes now and nothing
  // inside it waits for a restart (a reinstall there before the restart
  // would lose its new uninstaller).
  const std::wstring p = ToWide(path);
  const std::wstring folder = p.substr(0, p.find_last_of(L'\\'));
  const std::wstring parent = folder.substr(0, folder.find_last_of(L'\\') + 1);
  const std::wstring temp = ToWide(GetTempDirectory());
  for (const std::wstring& where : {temp, parent}) {
    if (where.empty()) continue;
    // A fresh GUID for each attempt keeps the parked name from clashing with earlier leftovers.
    const std::wstring parked = where + L"~" + ToWide(NewGuidText()) + L".tmp";
    // With flags 0, MoveFileExW neither copies nor replaces, so it succeeds only as a rename
    // within the same volume. Gone then confirms that the original name is free.
    if (!::MoveFileExW(p.c_str(), parked.c_str(), 0) || !Gone(p)) continue;
    ::MoveFileExW(parked.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    // A file parked in TEMP is reported as removed and leaves pending unchanged.
    if (where == temp) return RemoveOutcome::kRemoved;
    ::SetFileAttributesW(parked.c_str(), FILE_ATTRIBUTE_HIDDEN);
    // pending tells the caller which parked path is waiting for the restart.
    pending = FromWide(parked);
    return RemoveOutcome::kAtRestart;
  }
  // When neither move works, the file stays where it is and is itself scheduled, and pending names
  // its original path.
  pending = path;
  return ::MoveFileExW(p.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? RemoveOutcome::kAtRestart
                                                                          : RemoveOutcome::kFailed;
}

FolderOutcome Win32UninstallSystem::RemoveEmptyDirectory(const std::u16string& path) {
  const std::wstring p = ToWide(path);
  if (RemoveClearingAttributes(p, FILE_ATTRIBUTE_DIRECTORY, [&] { ::RemoveDirectoryW(p.c_str()); }))
    return FolderOutcome::kRemoved;
  // If the folder survives, a listing tells "still holds entries" apart from any other failure.
  return HasEntries(p) ? FolderOutcome::kNotEmpty : FolderOutcome::kFailed;
}

bool Win32UninstallSystem::RemoveDirectoryAtRestart(const std::u16string& path) {
  // Returns only whether the deletion could be scheduled; the folder is not inspected here.
  return ::MoveFileExW(ToWide(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

void Win32UninstallSystem::RunAndWait(const std::u16string& commandLine) {
  Win32ProcessRunner runner;
  // Waits at most kProgramWaitLimitMs; nothing about the program's outcome is reported back.
  runner.RunAndWait(ToWide(commandLine), kProgramWaitLimitMs);
}

std::optional<std::u16string> Win32UninstallSystem::ReadRunValue(const std::u16string& name) {
  UniqueHKey key;
  // A missing key, a non-string value and an unreadable value all give nullopt.
  if (OpenKey(HKEY_LOCAL_MACHINE, kRunKey, KEY_READ, key) != ERROR_SUCCESS) return std::nullopt;
  const auto text = ReadText(key.get(), ToWide(name).c_str());
  if (!text) return std::nullopt;
  return FromWide(*text);
}

bool Win32UninstallSystem::DeleteRunValue(const std::u16string& name) {
  return DeleteValueChecked(HKEY_LOCAL_MACHINE, kRunKey, ToWide(name).c_str());
}

bool Win32UninstallSystem::DeleteValue(RegistryRoot root, const std::u16string& subkey, const std::u16string& name) {
  const std::wstring n = ToWide(name);
  // An empty name passes null, which addresses the key's default value.
  return DeleteValueChecked(RootKey(root), ToWide(subkey), name.empty() ? nullptr : n.c_str());
}

bool Win32UninstallSystem::DeleteKeyIfEmpty(RegistryRoot root, const std::u16string& subkey) {
  if (subkey.empty()) return true;  // never a root
  const std::wstring sub = ToWide(subkey);
  UniqueHKey key;
  const LSTATUS opened = OpenKey(RootKey(root), sub, KEY_READ, key);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  DWORD subkeys = 0, values = 0;
  if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  // The counts are read while the key is open, and the handle is released before the delete is
  // attempted.
  key.reset();
  if (subkeys != 0 || values != 0) return true;  // it holds what the install did not write
  ::RegDeleteKeyW(RootKey(root), sub.c_str());
  return KeyGone(RootKey(root), sub);
}

std::optional<UninstallEntryValues> Win32UninstallSystem::ReadUninstallKey(const std::u16string& keyName) {
  UniqueHKey key;
  // keyName is appended directly to kUninstallRoot, which ends in a backslash;
  // AnyUninstallKeyNames strips that backslash before opening the root itself.
  if (OpenKey(HKEY_LOCAL_MACHINE, kUninstallRoot + ToWide(keyName), KEY_READ, key) != ERROR_SUCCESS) return std::nullopt;
  UninstallEntryValues v;
  // Missing or non-string values become empty strings instead of failing the whole read.
  v.displayName = FromWide(ReadText(key.get(), L"DisplayName").value_or(L""));
  v.displayVersion = FromWide(ReadText(key.get(), L"DisplayVersion").value_or(L""));
  v.uninstallString = FromWide(ReadText(key.get(), L"UninstallString").value_or(L""));
  return v;
}

bool Win32UninstallSystem::AnyUninstallKeyNames(const std::u16string& uninstallerPath) {
  UniqueHKey root;
  std::wstring rootPath = kUninstallRoot;
  rootPath.pop_back();  // no trailing "\" for RegOpenKeyEx
  if (OpenKey(HKEY_LOCAL_MACHINE, rootPath, KEY_READ, root) != ERROR_SUCCESS) return false;
  // Subkeys are walked by index until ERROR_NO_MORE_ITEMS. An index that fails in any other way,
  // or a subkey that will not open, is skipped and does not end the search.
  for (DWORD i = 0;; ++i) {
    wchar_t name[256] = {};
    // size is reset on every pass because RegEnumKeyExW overwrites it with the length of the name
    // it found.
    DWORD size = 256;
    const LSTATUS rc = ::RegEnumKeyExW(root.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return false;
    if (rc != ERROR_SUCCESS) continue;
    UniqueHKey key;
    if (OpenKey(root.get(), name, KEY_READ, key) != ERROR_SUCCESS) continue;
    const auto command = ReadText(key.get(), L"UninstallString");
    if (command && EqualsIgnoreAsciiCase(Unquoted(*command), uninstallerPath)) return true;
  }
}

bool Win32UninstallSystem::DeleteUninstallKey(const std::u16string& keyName) {
  // An empty name is treated as done, so the shared uninstall root itself is never targeted.
  if (keyName.empty()) return true;
  const std::wstring path = kUninstallRoot + ToWide(keyName);
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
  // Success means the key is absent afterwards, whatever RegDeleteKeyW returned.
  return KeyGone(HKEY_LOCAL_MACHINE, path);
}

}  // namespace zuvo::setup
