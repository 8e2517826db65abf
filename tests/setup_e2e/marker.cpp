// marker.exe: appends "<own file name> <arguments>" to the file named by
// ZUVO_MARKER_LOG, so the installer tests see which programs ran, with which
// arguments, in which order (self-registration, run, component packages).
// A marker that was given a console window of its own (one the user would
// see over the wizard) says so with " [console window]".
#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "common/win32/program_path.h"
#include "common/win32/test_log.h"

namespace {

// Tells the program that started this one to quit: WM_QUIT to each of its
// threads, as the system or a page would post it to Setup's own loop.
void PostQuitToParent() {
  const DWORD self = ::GetCurrentProcessId();
  DWORD parent = 0;
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W process{};
  process.dwSize = sizeof process;
  for (BOOL ok = ::Process32FirstW(snap, &process); ok; ok = ::Process32NextW(snap, &process))
    if (process.th32ProcessID == self) parent = process.th32ParentProcessID;
  THREADENTRY32 thread{};
  thread.dwSize = sizeof thread;
  for (BOOL ok = ::Thread32First(snap, &thread); ok && parent; ok = ::Thread32Next(snap, &thread))
    if (thread.th32OwnerProcessID == parent) ::PostThreadMessageW(thread.th32ThreadID, WM_QUIT, 0, 0);
  ::CloseHandle(snap);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring self = zuvo::ProgramFilePath();
  const std::wstring name = self.substr(self.find_last_of(L'\\') + 1);
  std::wstring line = name;
  for (int i = 1; i < argc; ++i) line += std::wstring(L" ") + argv[i];
  const HWND console = ::GetConsoleWindow();
  if (console && ::IsWindowVisible(console)) line += L" [console window]";
  zuvo::AppendUtf8Line(L"ZUVO_MARKER_LOG", line);
  // ZUVO_MARKER_HOLD names a file: the marker stays while it exists (at most
  // a minute), so a test can keep an install busy as long as it needs.
  wchar_t hold[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"ZUVO_MARKER_HOLD", hold, MAX_PATH)) {
    for (int i = 0; i < 600 && ::GetFileAttributesW(hold) != INVALID_FILE_ATTRIBUTES; ++i) ::Sleep(100);
    zuvo::AppendUtf8Line(L"ZUVO_MARKER_LOG", line + L" released");
  }
  // ZUVO_MARKER_SLEEP = "<file name>:<ms>": that marker sleeps, then notes its
  // end in the launch log too, so a test sees it against Setup's own steps.
  wchar_t sleep[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"ZUVO_MARKER_SLEEP", sleep, MAX_PATH)) {
    const std::wstring entry = sleep;
    const std::size_t colon = entry.rfind(L':');
    if (colon != std::wstring::npos && _wcsicmp(entry.substr(0, colon).c_str(), name.c_str()) == 0) {
      ::Sleep(static_cast<DWORD>(_wtoi(entry.c_str() + colon + 1)));
      wchar_t folder[MAX_PATH] = {};
      ::GetCurrentDirectoryW(MAX_PATH, folder);
      zuvo::AppendUtf8Line(L"ZUVO_MARKER_LOG", line + L" ended in " + folder);
      zuvo::AppendUtf8Line(L"ZUVO_LAUNCH_LOG", L"marker ended: " + name);
    }
  }
  // ZUVO_MARKER_QUIT_PARENT = "<file name>": that marker tells its parent to quit.
  wchar_t quit[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"ZUVO_MARKER_QUIT_PARENT", quit, MAX_PATH) && _wcsicmp(quit, name.c_str()) == 0) {
    PostQuitToParent();
    ::Sleep(500);  // the request arrives while the parent still waits
  }
  return 0;
}
