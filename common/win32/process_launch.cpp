/*
 * Starts programs through CreateProcessW after recording each command line in the launch log;
 * under the dry-run setting they are only recorded. Two file checks sit beside them.
 */
#include "common/win32/process_launch.h"

#include <vector>

#include "common/win32/test_log.h"

namespace zuvo {

bool LaunchDryRun() {
  wchar_t v[8] = {};
  return ::GetEnvironmentVariableW(L"ZUVO_LAUNCH_DRY_RUN", v, 8) && v[0] == L'1';
}

void LogLaunch(const std::wstring& commandLine) { AppendUtf8Line(L"ZUVO_LAUNCH_LOG", commandLine); }

bool StartCommandLine(const std::wstring& commandLine, int showCmd) {
  LogLaunch(commandLine);
  if (LaunchDryRun()) return true;
  // CreateProcessW may write into its command line, so it gets a writable copy with a terminating
  // null.
  std::vector<wchar_t> buf(commandLine.begin(), commandLine.end());
  buf.push_back(0);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(showCmd);
  PROCESS_INFORMATION pi{};
  // The log line is already written even when the start fails here. Both returned handles are
  // closed at once because nothing waits for the process.
  if (!::CreateProcessW(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return true;
}

void OpenInExplorer(const std::wstring& url) { (void)StartCommandLine(L"Explorer.exe /s , " + url, SW_SHOWMINIMIZED); }

bool FileExists(const std::wstring& path) {
  const DWORD a = ::GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFileInUse(const std::wstring& path) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Any open failure counts as in use, including a missing file or denied access.
  if (h == INVALID_HANDLE_VALUE) return true;
  ::CloseHandle(h);
  return false;
}

}  // namespace zuvo
