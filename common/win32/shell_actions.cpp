/*
 * Opens files and web links through the shell and restarts the system, logging each action to the
 * launch log first. Under the dry-run setting the web link and the reboot stop after logging. A
 * file open goes ahead either way.
 */
#include "common/win32/shell_actions.h"

#include <shellapi.h>

#include "common/win32/process_launch.h"

namespace zuvo {
namespace {

std::wstring FolderOf(const std::wstring& path) {
  // Either slash counts as a separator, so C:\a\b.txt gives C:\a. A bare name gives an empty
  // folder, which OpenFileInFolder passes as no working folder.
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

bool EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES tp{};
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // Both the lookup and the adjustment must succeed for true. The token is closed on every path
  // once it has been opened.
  const bool ok = ::LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &tp.Privileges[0].Luid) &&
                  ::AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
  ::CloseHandle(token);
  return ok;
}

}  // namespace

std::wstring ShowStateName(int show) {
  switch (show) {
    case SW_HIDE: return L"[SW_HIDE]";
    case SW_SHOWNORMAL: return L"[SW_SHOWNORMAL]";
    case SW_SHOWMINIMIZED: return L"[SW_SHOWMINIMIZED]";
    case SW_SHOWMAXIMIZED: return L"[SW_SHOWMAXIMIZED]";
    // A state without a case shows its number, so 5 gives "[show 5]".
    default: return L"[show " + std::to_wstring(show) + L"]";
  }
}

void OpenFileInFolder(const std::wstring& path) {
  LogLaunch(L"open " + path);
  const std::wstring folder = FolderOf(path);
  ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
}

void OpenWebLink(const std::wstring& url) {
  constexpr int kShow = SW_SHOWMAXIMIZED;
  LogLaunch(L"weblink " + url + L" " + ShowStateName(kShow));
  if (LaunchDryRun()) return;
  ::ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, kShow);
}

void RebootSystem() {
  LogLaunch(L"reboot");
  if (LaunchDryRun()) return;
  // The result of enabling the privilege is not checked; ExitWindowsEx is tried either way.
  EnableShutdownPrivilege();
  ::ExitWindowsEx(EWX_REBOOT, 0);
}

}  // namespace zuvo
