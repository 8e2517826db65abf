#include "setup/install/win32/install_system.h"

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <iterator>

#include "common/win32/handles.h"
#include "common/win32/wide.h"
#include "setup/install/shell_link_file.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

bool SetText(HKEY key, const wchar_t* name, const std::u16string& text) {
  const std::wstring w = ToWide(text);
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                          static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

UniqueHKey CreateKey(HKEY root, const std::wstring& subkey) {
  UniqueHKey key;
  if (::RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS)
    key.reset();
  return key;
}

// GetLastError() holds the reason when it returns false.
bool WriteFileBytes(const std::wstring& path, const void* data, std::size_t size) {
  UniqueKernelHandle f(
      FileCalls().createFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  if (!WriteAllBytes(f.get(), data, size)) {
    const DWORD error = ::GetLastError();
    f.reset();
    ::SetLastError(error);
    return false;
  }
  if (!::FlushFileBuffers(f.get())) return false;
  f.reset();
  return true;
}

// Runs a clean-up without losing the failure's reason.
template <typename F>
void KeepingLastError(F&& cleanUp) {
  const DWORD error = ::GetLastError();
  cleanUp();
  ::SetLastError(error);
}

bool AnsiCanHold(const std::wstring& text) {
  BOOL lost = FALSE;
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, &lost);
  return !lost;
}

// The saved link without its ANSI path block (see shell_link_file.h).
bool DropLinkInfo(const std::u16string& linkPath) {
  UniqueKernelHandle f(::CreateFileW(ToWide(linkPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!f) return false;
  std::vector<std::uint8_t> bytes(::GetFileSize(f.get(), nullptr));
  DWORD read = 0;
  if (bytes.size() > (1u << 20) || !::ReadFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
      read != bytes.size())
    return false;
  f.reset();
  const auto cut = LinkWithoutLinkInfo(bytes);
  return cut && WriteFileAtomic(linkPath, *cut);
}

}  // namespace

bool WriteRegistryValue(const RegistryWrite& w) {
  UniqueHKey key = CreateKey(RootKey(w.root), ToWide(w.subkey));
  if (!key) return false;
  const std::wstring name = ToWide(w.valueName);
  const wchar_t* valueName = w.defaultValue ? nullptr : name.c_str();
  switch (w.kind) {
    case RegWriteKind::kKeyOnly: return true;
    case RegWriteKind::kText: return SetText(key.get(), valueName, w.text);
    case RegWriteKind::kDword:
      return ::RegSetValueExW(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&w.dword), 4) == ERROR_SUCCESS;
    case RegWriteKind::kBinary:
      return ::RegSetValueExW(key.get(), valueName, 0, REG_BINARY, w.bytes.data(), static_cast<DWORD>(w.bytes.size())) ==
             ERROR_SUCCESS;
  }
  return false;
}

bool CreateLinkShortcut(const std::u16string& linkPath, const std::u16string& target, const std::u16string& arguments,
                        const std::u16string& description, const std::u16string& icon, const std::u16string& workFolder) {
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.put()))))
    return false;
  link->SetShowCmd(SW_SHOWNORMAL);
  link->SetIconLocation(ToWide(icon).c_str(), 0);
  link->SetArguments(ToWide(arguments).c_str());
  link->SetDescription(ToWide(description).c_str());
  link->SetPath(ToWide(target).c_str());
  link->SetWorkingDirectory(ToWide(workFolder).c_str());
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put())))) return false;
  if (FAILED(file->Save(ToWide(linkPath).c_str(), TRUE))) return false;
  file.reset();
  link.reset();
  return AnsiCanHold(ToWide(target)) || DropLinkInfo(linkPath);
}

bool CreateUrlShortcut(const std::u16string& path, const std::u16string& url, const std::u16string& icon) {
  std::u16string text = u"[InternetShortcut]\r\nURL=" + url + u"\r\n";
  if (!icon.empty()) text += u"IconFile=" + icon + u"\r\nIconIndex=0\r\n";
  const std::wstring w = ToWide(text);
  const int n = ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(n > 0 ? n : 0, '\0');
  if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), bytes.data(), n, nullptr, nullptr);
  ::DeleteFileW(ToWide(path).c_str());
  return WriteFileBytes(ToWide(path), bytes.data(), bytes.size());
}

// Runs the link's own "pin to taskbar" menu verbs when the shell has them.
// The verbs are looked up in the link's context menu directly rather than
// through Shell.Application's FolderItem.Verbs: Wine's Verbs reads freed
// memory while it builds that menu, which crashed the install now and then.
// Here the item list lives until the menu is done; any step the shell refuses
// leaves the link unpinned.
void PinToTaskbar(const std::u16string& linkPath) {
  const std::wstring path = ToWide(linkPath);
  PIDLIST_ABSOLUTE items = nullptr;
  if (FAILED(::SHParseDisplayName(path.c_str(), nullptr, &items, 0, nullptr)) || !items) return;
  ComPtr<IShellFolder> parent;
  PCUITEMID_CHILD child = nullptr;
  ComPtr<IContextMenu> menu;
  if (SUCCEEDED(::SHBindToParent(items, IID_IShellFolder, reinterpret_cast<void**>(parent.put()), &child)) && child)
    parent->GetUIObjectOf(nullptr, 1, &child, IID_IContextMenu, nullptr, reinterpret_cast<void**>(menu.put()));
  if (menu) InvokePinVerbs(*menu.get());
  menu.reset();
  parent.reset();
  ::CoTaskMemFree(items);
}

int InvokePinVerbs(IContextMenu& menu) {
  constexpr UINT kFirstId = 1, kLastId = 0x7FFF;
  HMENU popup = ::CreatePopupMenu();
  if (!popup) return 0;
  // Collected first; a verb is invoked by its offset, which needs no popup.
  std::vector<UINT> verbs;
  if (SUCCEEDED(menu.QueryContextMenu(popup, 0, kFirstId, kLastId, CMF_NORMAL))) {
    const int count = ::GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
      wchar_t name[256] = {};
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
      info.dwTypeData = name;
      info.cch = static_cast<UINT>(std::size(name) - 1);
      if (!::GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR) ||
          info.hSubMenu || info.wID < kFirstId || info.wID > kLastId)
        continue;
      if (std::wstring(name).find(L"锁定到任务栏") != std::wstring::npos) verbs.push_back(info.wID - kFirstId);
    }
  }
  ::DestroyMenu(popup);
  for (const UINT verb : verbs) {
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.lpVerb = MAKEINTRESOURCEA(verb);
    invoke.nShow = SW_SHOWNORMAL;
    menu.InvokeCommand(&invoke);
  }
  return static_cast<int>(verbs.size());
}

namespace {

DWORD AttributesFromFlags(std::uint16_t flags) {
  DWORD a = FILE_ATTRIBUTE_NORMAL;
  if (flags & (kFileFlagReadOnly | kFileFlagHidden)) a = 0;
  if (flags & kFileFlagReadOnly) a |= FILE_ATTRIBUTE_READONLY;
  if (flags & kFileFlagHidden) a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

// The entry's local OLE date as UTC, in the two-second steps of a DOS date.
bool OleDateToFileTime(double oleDate, FILETIME& utc) {
  SYSTEMTIME local{};
  FILETIME localTime{};
  WORD dosDate = 0, dosTime = 0;
  return ::VariantTimeToSystemTime(oleDate, &local) && ::SystemTimeToFileTime(&local, &localTime) &&
         ::FileTimeToDosDateTime(&localTime, &dosDate, &dosTime) && ::DosDateTimeToFileTime(dosDate, dosTime, &localTime) &&
         ::LocalFileTimeToFileTime(&localTime, &utc);
}

}  // namespace

bool FinishInstalledFile(const std::u16string& path, std::uint16_t flags, double oleDate) {
  FILETIME utc{};
  if (!OleDateToFileTime(oleDate, utc)) return SetFileAttributesFromFlags(path, flags);
  UniqueKernelHandle f(::CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
  if (!f) return false;
  FILE_BASIC_INFO info{};
  info.LastWriteTime.LowPart = utc.dwLowDateTime;
  info.LastWriteTime.HighPart = static_cast<LONG>(utc.dwHighDateTime);
  info.FileAttributes = AttributesFromFlags(flags);
  return ::SetFileInformationByHandle(f.get(), FileBasicInfo, &info, sizeof info) != 0;
}

bool SetFileAttributesFromFlags(const std::u16string& path, std::uint16_t flags) {
  DWORD a = AttributesFromFlags(flags);
  const std::wstring p = ToWide(path);
  const DWORD old = ::GetFileAttributesW(p.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY)) a |= FILE_ATTRIBUTE_DIRECTORY;
  return ::SetFileAttributesW(p.c_str(), a) != 0;
}

bool ApplyFileTime(const std::u16string& path, double oleDate) {
  FILETIME utc{};
  if (!OleDateToFileTime(oleDate, utc)) return false;
  UniqueKernelHandle f(::CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
  return f && ::SetFileTime(f.get(), nullptr, nullptr, &utc);
}

std::u16string GetSpecialFolderPath(int csidl) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return {};
  wchar_t buffer[MAX_PATH] = {};
  const bool ok = ::SHGetPathFromIDListW(list, buffer);
  ::CoTaskMemFree(list);
  return ok ? FromWide(buffer) : std::u16string();
}

bool AddRunKey(const std::u16string& valueName, const std::u16string& data) {
  // Opened without a leading "\": RegCreateKeyEx refuses one.
  UniqueHKey key = CreateKey(HKEY_LOCAL_MACHINE, kRunKey);
  return key && SetText(key.get(), ToWide(valueName).c_str(), data);
}

void SetIEStartPage(const std::u16string& url) {
  UniqueHKey key = CreateKey(HKEY_CURRENT_USER, L"SoftWare\\MicroSoft\\Internet Explorer\\Main");
  if (key) SetText(key.get(), L"Start Page", url);
}

bool WriteUninstallKey(const UninstallEntry& e) {
  if (e.keyName.empty()) return false;
  UniqueHKey key = CreateKey(HKEY_LOCAL_MACHINE, kUninstallRoot + ToWide(e.keyName));
  if (!key) return false;
  bool ok = true;
  ok &= SetText(key.get(), L"DisplayIcon", e.displayIcon);
  ok &= SetText(key.get(), L"DisplayName", e.displayName);
  ok &= SetText(key.get(), L"DisplayVersion", e.displayVersion);
  ok &= SetText(key.get(), L"URLInfoAbout", e.urlInfoAbout);
  ok &= SetText(key.get(), L"Publisher", e.publisher);
  ok &= SetText(key.get(), L"UninstallString", e.uninstallString);
  ok &= SetText(key.get(), L"Install Dir", e.installDir);
  return ok;
}

bool Win32InstallProbe::DirectoryExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(ToWide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32InstallProbe::FileExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(ToWide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<bool> Win32InstallProbe::ValueExists(RegistryRoot root, const std::u16string& subkey,
                                                   const std::u16string& valueName) {
  UniqueHKey key;
  if (::RegOpenKeyExW(RootKey(root), ToWide(subkey).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return std::nullopt;
  return ::RegQueryValueExW(key.get(), ToWide(valueName).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n && buffer ? std::wstring(buffer, n) : L"error " + std::to_wstring(error);
  if (buffer) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return Utf16ToUtf8(FromWide(text));
}

InstallFileCalls& FileCalls() {
  static InstallFileCalls calls;
  return calls;
}

bool WriteAllBytes(HANDLE file, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    ::SetLastError(ERROR_SUCCESS);
    const BOOL ok = FileCalls().writeFile(file, bytes + done, want, &wrote, nullptr);
    if (!ok || wrote == 0) {
      // A call that took nothing without saying why has no reason to give.
      if (ok || ::GetLastError() == ERROR_SUCCESS) ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    done += wrote;
  }
  return true;
}

bool WriteWholeFile(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
  const std::wstring target = ToWide(path);
  if (WriteFileBytes(target, bytes.data(), bytes.size())) return true;
  KeepingLastError([&] { ::DeleteFileW(target.c_str()); });
  return false;
}

bool WriteFileAtomic(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
  const std::wstring target = ToWide(path);
  const std::wstring temp = target + L".tmp";
  if (!WriteWholeFile(FromWide(temp), bytes)) return false;
  if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    KeepingLastError([&] { ::DeleteFileW(temp.c_str()); });
    return false;
  }
  return true;
}

}  // namespace zuvo::setup
