/*
 * Answers the folder checks' questions against the real file system: whether a path is a folder,
 * whether a new file can be made in it, and how many bytes are free there. Paths arrive as UTF-16
 * and are widened before each Win32 call; a failing call gives nullopt or false rather than
 * throwing.
 */
#include "setup/wizard/win32/win32_folder_probe.h"

#include <windows.h>

#include "common/win32/wide.h"

namespace zuvo::setup {
namespace {

std::wstring WithSlash(const std::u16string& folder) {
  std::wstring out = ToWide(folder);
  // Appends a backslash unless one already ends the path, so "C:\Apps" and "C:\Apps\" both become
  // "C:\Apps\".
  if (out.empty() || out.back() != L'\\') out += L'\\';
  return out;
}

}  // namespace

std::optional<bool> Win32FolderProbe::IsFolder(const std::u16string& path) {
  std::wstring p = ToWide(path);
  // A bare drive such as "D:" names that drive's current directory, so it becomes "D:\" to ask
  // about the root.
  if (p.size() == 2 && p[1] == L':') p += L'\\';
  const DWORD attributes = ::GetFileAttributesW(p.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FolderProbe::CanCreateFileIn(const std::u16string& folder) {
  const std::wstring probe = WithSlash(folder) + L"~zuvo_setup_probe_" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
  // CREATE_NEW fails if the name already exists, and the process id keeps two running setups
  // apart; FILE_FLAG_DELETE_ON_CLOSE removes the file when the handle closes.
  HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                           nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

std::optional<std::int64_t> Win32FolderProbe::FreeBytes(const std::u16string& folder) {
  // Test hook: the free space every drive reports, so the low-space question
  // can be reached without a small drive.
  wchar_t forced[32] = {};
  const DWORD forcedLength = ::GetEnvironmentVariableW(L"ZUVO_SETUP_TEST_FREE_BYTES", forced, 32);
  // A value only counts if it fits the 32-character buffer; a longer one makes the call return the
  // size it needs, 32 or more, and the real query runs.
  if (forcedLength > 0 && forcedLength < 32) return _wtoi64(forced);
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(WithSlash(folder).c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return static_cast<std::int64_t>(available.QuadPart);
}

}  // namespace zuvo::setup
