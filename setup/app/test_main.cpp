// The test build of Setup's stub (setup_stub_test.exe): the same program,
// with the engine's test hooks read from the environment. The shipped stub
// (main.cpp) has no such reading, so a user's environment cannot end an
// install half-way or shorten a wait.
//   ZUVO_SETUP_TEST_KILL_AFTER=N        the process ends after N copied files
//   ZUVO_SETUP_TEST_WAIT_LIMIT_MS=N     the limit of the programs waited for
//                                       apart from components
#include <windows.h>

#include <cwchar>

#include "setup/app/setup_program.h"

namespace {

long EnvNumber(const wchar_t* name, long fallback) {
  wchar_t v[32] = {};
  return ::GetEnvironmentVariableW(name, v, 32) ? std::wcstol(v, nullptr, 10) : fallback;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  zuvo::setup::InstallTestHooks hooks;
  hooks.killAfterFiles = static_cast<int>(EnvNumber(L"ZUVO_SETUP_TEST_KILL_AFTER", 0));
  hooks.programWaitLimitMs = static_cast<DWORD>(EnvNumber(L"ZUVO_SETUP_TEST_WAIT_LIMIT_MS", hooks.programWaitLimitMs));
  return zuvo::setup::RunSetupProgram(hooks);
}
