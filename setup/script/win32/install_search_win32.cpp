/*
 * Windows implementations of the install searches and folder creation: reading a text value from
 * the registry, listing the roots of non-CD, non-removable drives, listing a folder's entries,
 * testing and creating directories, and reading environment variables. Strings cross the API
 * boundary through ToWide and FromWide. The functions share no state and need no call order.
 */
#include "setup/script/win32/install_search_win32.h"

#include <windows.h>

#include "setup/script/registry_path.h"
#include "wide.h"

namespace zuvo::setup {

// kCurrentUser, and any value outside the listed cases, falls through to HKEY_CURRENT_USER.
HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::kUsers: return HKEY_USERS;
    case RegistryRoot::kCurrentConfig: return HKEY_CURRENT_CONFIG;
    case RegistryRoot::kCurrentUser: break;
  }
  return HKEY_CURRENT_USER;
}

namespace {

// Closes the opened key on every return path of FindInstallPathInRegistry; copying is deleted so
// the handle is closed once.
class KeyCloser {
 public:
  explicit KeyCloser(HKEY key) : key_(key) {}
  ~KeyCloser() { RegCloseKey(key_); }
  KeyCloser(const KeyCloser&) = delete;
  KeyCloser& operator=(const KeyCloser&) = delete;

 private:
  HKEY key_;
};

// Values larger than this many bytes (64 KiB) are refused rather than read.
constexpr DWORD kMaxValueBytes = 64 * 1024;

}  // namespace

// Two reads: the first gets the type and byte size, the second fills a buffer of that size.
std::u16string FindInstallPathInRegistry(const TCOMPILE_INSSEARCH_PARMS& parms) {
  const RegistryKeyPath path = SplitRegistryKeyPath(parms.keyPath, false);
  HKEY key = nullptr;
  // Only query rights are asked for; a missing key or denied access gives an empty result.
  if (RegOpenKeyExW(RootKey(path.root), ToWide(path.subkey).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  KeyCloser closer(key);
  const std::wstring name = ToWide(parms.valueName);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  // Non-text types such as REG_DWORD give an empty result, as does any value over kMaxValueBytes.
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > kMaxValueBytes) return {};
  // One wchar_t beyond the reported size, so a value stored without a terminator still fits; 10
  // bytes give 5 + 1 = 6 characters.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  // If the value changed between the two reads (for example it grew past the buffer), the read
  // fails and the result is empty.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &got) != ERROR_SUCCESS) return {};
  // got is the byte count actually written; a stored "C:\A" with its terminator is 10 bytes, 5
  // characters, and 4 after the trailing NULs are stripped.
  value.resize(got / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return FromWide(value);
}

// Bit i of GetLogicalDrives stands for drive letter 'A' + i, so only 26 bits are looked at.
std::vector<std::u16string> FixedDriveRoots() {
  std::vector<std::u16string> roots;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i))) continue;
    std::u16string root = {static_cast<char16_t>(u'A' + i), u':', u'\\'};
    const UINT type = GetDriveTypeW(ToWide(root).c_str());
    // Only CD-ROM, removable and no-root drives are skipped; network, RAM-disk and unknown types
    // are kept.
    if (type == DRIVE_CDROM || type == DRIVE_REMOVABLE || type == DRIVE_NO_ROOT_DIR) continue;
    roots.push_back(std::move(root));
  }
  return roots;
}

// The pattern is appended directly, so folder must end with "\": "C:\Apps\" gives "C:\Apps\*.*".
// Entries are passed on unfiltered, "." and ".." included; an unreadable or missing folder gives
// an empty list.
std::vector<SearchDirEntry> Win32SearchFileSystem::List(const std::u16string& folder) {
  std::vector<SearchDirEntry> entries;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(ToWide(folder + u"*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    entries.push_back(SearchDirEntry{FromWide(data.cFileName), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                     (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return entries;
}

// True only for an existing directory; a file or a missing path gives false.
bool Win32DirectoryMaker::DirectoryExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32DirectoryMaker::MakeDirectory(const std::u16string& path) {
  // An already existing path counts as success, so a level made meanwhile by someone else does not
  // fail CreateDirs.
  return CreateDirectoryW(ToWide(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// The returned lambda captures nothing and reads the live environment on each call.
EnvLookup Win32Environment() {
  return [](std::u16string_view name) -> std::u16string {
    const std::wstring wide = ToWide(name);
    // Called with no buffer, the API returns the size needed including the terminator; 0 is taken
    // as "not set" and gives "".
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(wide.c_str(), value.data(), n);
    // The second call returns the length without the terminator; got >= n means the variable grew
    // between the calls, and "" is returned.
    if (got == 0 || got >= n) return {};
    value.resize(got);
    return FromWide(value);
  };
}

}  // namespace zuvo::setup
