#include "components/uninstaller/win32_uninstall_system.h"

#include <windows.h>

#include "common/win32/handles.h"
#include "common/win32/wide.h"
#include "setup/install/win32/install_system.h"
#include "setup/install/win32/install_wizard.h"
#include "setup/install/win32/setup_processes.h"
#include "setup/payload/win32/temp_files.h"

namespace zuvo::setup {

bool Win32UninstallSystem::FileExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(ToWide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32UninstallSystem::DirectoryExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(ToWide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32UninstallSystem::RemoveFile(const std::u16string& path) {
  const std::wstring p = ToWide(path);
  ::SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
  return ::DeleteFileW(p.c_str()) != 0;
}

bool Win32UninstallSystem::RemoveOwnProgram(const std::u16string& path) {
  if (RemoveFile(path)) return true;
  // A running image cannot be deleted, but it can be moved on its volume.
  const std::wstring parked = ToWide(GetTempDirectory() + NewGuidText()) + L".old";
  if (!::MoveFileExW(ToWide(path).c_str(), parked.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  ::MoveFileExW(parked.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return true;
}

bool Win32UninstallSystem::RemoveEmptyDirectory(const std::u16string& path) {
  const std::wstring p = ToWide(path);
  ::SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_DIRECTORY);
  return ::RemoveDirectoryW(p.c_str()) != 0;  // fails on a folder that is not empty
}

void Win32UninstallSystem::RunAndWait(const std::u16string& commandLine) {
  Win32ProcessRunner runner;
  runner.RunAndWait(ToWide(commandLine), kProgramWaitLimitMs);
}

std::optional<std::u16string> Win32UninstallSystem::ReadRunValue(const std::u16string& name) {
  UniqueHKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return std::nullopt;
  wchar_t buffer[2048] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t), type = 0;
  if (::RegQueryValueExW(key.get(), ToWide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  return FromWide(buffer);
}

void Win32UninstallSystem::DeleteRunValue(const std::u16string& name) {
  UniqueHKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
    ::RegDeleteValueW(key.get(), ToWide(name).c_str());
}

void Win32UninstallSystem::DeleteValue(RegistryRoot root, const std::u16string& subkey, const std::u16string& name) {
  UniqueHKey key;
  if (::RegOpenKeyExW(RootKey(root), ToWide(subkey).c_str(), 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
    ::RegDeleteValueW(key.get(), name.empty() ? nullptr : ToWide(name).c_str());
}

void Win32UninstallSystem::DeleteKeyIfEmpty(RegistryRoot root, const std::u16string& subkey) {
  if (subkey.empty()) return;  // never a root
  UniqueHKey key;
  if (::RegOpenKeyExW(RootKey(root), ToWide(subkey).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  DWORD subkeys = 0, values = 0;
  if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
    return;
  key.reset();
  if (subkeys == 0 && values == 0) ::RegDeleteKeyW(RootKey(root), ToWide(subkey).c_str());
}

void Win32UninstallSystem::DeleteUninstallKey(const std::u16string& keyName) {
  if (keyName.empty()) return;
  const std::wstring path = kUninstallRoot + ToWide(keyName);
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
}

}  // namespace zuvo::setup
