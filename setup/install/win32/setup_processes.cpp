#include "setup/install/win32/setup_processes.h"

#include <shellapi.h>

#include <vector>

#include "common/win32/process_launch.h"
#include "common/win32/shell_actions.h"

namespace zuvo::setup {
namespace {

// A WM_QUIT taken from the queue: posted again when the wait ends, so the
// wait goes on without spinning on a quit that is always pending.
struct KeptQuit {
  bool requested = false;
  int code = 0;
  ~KeptQuit() {
    if (requested) ::PostQuitMessage(code);
  }
};

void PumpOnce(KeptQuit& quit) {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit.requested = true;
      quit.code = static_cast<int>(msg.wParam);
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace

bool WaitPumping(HANDLE process, DWORD timeoutMs) {
  KeptQuit quit;
  const DWORD start = ::GetTickCount();
  for (;;) {
    PumpOnce(quit);
    const DWORD elapsed = ::GetTickCount() - start;
    if (timeoutMs != INFINITE && elapsed >= timeoutMs) return false;
    const DWORD slice = timeoutMs == INFINITE ? INFINITE : timeoutMs - elapsed;
    const DWORD r = ::MsgWaitForMultipleObjects(1, &process, FALSE, slice, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return true;
    if (r == WAIT_OBJECT_0 + 1) continue;  // input arrived: pump and wait again
    if (r == WAIT_TIMEOUT) return false;
    PumpOnce(quit);
    return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  }
}

DWORD RunElevated(const std::wstring& path, const std::wstring& parameters, bool* startFailed) {
  LogLaunch(L"runas \"" + path + L"\"" + (parameters.empty() ? L"" : L" " + parameters));
  if (startFailed) *startFailed = false;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = 0x800540;  // NOCLOSEPROCESS | FLAG_DDEWAIT | FLAG_NO_UI | NOZONECHECKS
  info.lpVerb = L"runas";
  info.lpFile = path.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = L"";
  info.nShow = SW_SHOWNORMAL;
  DWORD exitCode = 0;
  if (!::ShellExecuteExW(&info)) {
    if (::GetLastError() == ERROR_CANCELLED) throw ElevationRefused();
    if (startFailed) *startFailed = true;
    return exitCode;
  }
  if (info.hProcess) {
    WaitPumping(info.hProcess, INFINITE);
    ::GetExitCodeProcess(info.hProcess, &exitCode);
    ::CloseHandle(info.hProcess);
  }
  return exitCode;
}

WaitResult Win32ProcessRunner::RunAndWait(const std::wstring& commandLine, DWORD timeoutMs,
                                          const std::wstring& workFolder) {
  LogLaunch(commandLine);
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  // A console program gets no console window over the wizard (the flag is
  // ignored for window programs).
  if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        workFolder.empty() ? nullptr : workFolder.c_str(), &si, &pi))
    return WaitResult::kNotStarted;
  ::CloseHandle(pi.hThread);
  const bool ended = WaitPumping(pi.hProcess, timeoutMs);
  ::CloseHandle(pi.hProcess);
  return ended ? WaitResult::kEnded : WaitResult::kTimedOut;
}

void Win32ProcessRunner::RunFile(const std::wstring& path, int osMajor) {
  if (osMajor < 6) {
    OpenFileInFolder(path);
    return;
  }
  try {
    RunElevated(path, L"");
  } catch (const ElevationRefused&) {
    // A refused program of the install is not the install's failure.
  }
}

}  // namespace zuvo::setup
