#pragma once
// The programs Setup starts: the elevated copy, the programs the install runs
// (waited for, pumping messages: components to their end, the programs for a
// file up to a limit), and RunFile.
// Every start and open goes to the launch log (ZUVO_LAUNCH_LOG).
#include <windows.h>

#include <stdexcept>
#include <string>

namespace zuvo::setup {

// The user refused the elevation prompt: the start-up ends quietly.
class ElevationRefused : public std::runtime_error {
 public:
  ElevationRefused() : std::runtime_error("elevation refused") {}
};

// ShellExecuteEx "runas" (mask 0x800540, normal window, empty folder), then a
// pumping wait for the process. Returns its exit code; `startFailed` is set
// when the shell could not start it. Throws ElevationRefused on
// ERROR_CANCELLED.
DWORD RunElevated(const std::wstring& path, const std::wstring& parameters, bool* startFailed = nullptr);

enum class WaitResult { kEnded, kTimedOut, kNotStarted };

// How the install starts programs; the tests and the benchmark replace it.
class IProcessRunner {
 public:
  virtual ~IProcessRunner() = default;
  // CreateProcessW of the command line in workFolder (empty: Setup's own),
  // without a console window of its own, waited for with the queue pumped
  // (timeoutMs may be INFINITE).
  virtual WaitResult RunAndWait(const std::wstring& commandLine, DWORD timeoutMs, const std::wstring& workFolder = {}) = 0;
  // Below 6: shell "open" without waiting; from 6 on RunElevated, which waits.
  virtual void RunFile(const std::wstring& path, int osMajor) = 0;
};

class Win32ProcessRunner final : public IProcessRunner {
 public:
  WaitResult RunAndWait(const std::wstring& commandLine, DWORD timeoutMs, const std::wstring& workFolder = {}) override;
  void RunFile(const std::wstring& path, int osMajor) override;
};

// Waits for a process handle, dispatching messages meanwhile; false on
// time-out. A quit request that arrives meanwhile does not end the wait: it
// is kept and posted again once the wait is over, for the caller's loop.
bool WaitPumping(HANDLE process, DWORD timeoutMs);

}  // namespace zuvo::setup
