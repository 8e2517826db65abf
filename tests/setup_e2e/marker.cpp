// marker.exe: appends "<own file name> <arguments>" to the file named by
// ZUVO_MARKER_LOG, so the installer tests see which programs ran, with which
// arguments, in which order (self-registration, run, component packages).
#include <windows.h>

#include <string>

#include "common/win32/program_path.h"
#include "common/win32/test_log.h"

int wmain(int argc, wchar_t** argv) {
  const std::wstring self = zuvo::ProgramFilePath();
  std::wstring line = self.substr(self.find_last_of(L'\\') + 1);
  for (int i = 1; i < argc; ++i) line += std::wstring(L" ") + argv[i];
  zuvo::AppendUtf8Line(L"ZUVO_MARKER_LOG", line);
  // ZUVO_MARKER_HOLD names a file: the marker stays while it exists (at most
  // a minute), so a test can keep an install busy as long as it needs.
  wchar_t hold[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"ZUVO_MARKER_HOLD", hold, MAX_PATH)) {
    for (int i = 0; i < 600 && ::GetFileAttributesW(hold) != INVALID_FILE_ATTRIBUTES; ++i) ::Sleep(100);
    zuvo::AppendUtf8Line(L"ZUVO_MARKER_LOG", line + L" released");
  }
  return 0;
}
