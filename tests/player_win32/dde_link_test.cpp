// The shared DDE server and sender across two processes: player_probe.exe
// serves "Pondrix|PondrixDDE" and writes each execute's bytes as hex.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/win32/dde_link.h"
#include "zuvo/utf.h"

namespace {

// Folder of the running test executable, with its trailing backslash, so player_probe.exe is found
// beside it.
std::wstring BinDir() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s = path;
  return s.substr(0, s.rfind(L'\\') + 1);
}

std::string ReadAll(const std::wstring& path) {
  std::string text;
  // Write sharing is allowed so the log can be read even while the serving process still holds it
  // open for appending.
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
  if (f == INVALID_HANDLE_VALUE) return text;
  char buf[4096];
  DWORD n = 0;
  while (::ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  ::CloseHandle(f);
  return text;
}

// Upper-case two-digit hex per byte, the same form the probe writes, so the log can be compared as
// plain text.
std::string Hex(const std::string& bytes) {
  std::string out;
  char b[3];
  for (unsigned char c : bytes) {
    wsprintfA(b, "%02X", c);
    out += b;
  }
  return out;
}

TEST(DdeLink, AUtf8AddressCrossesToAnotherProcessByteForByte) {
  wchar_t tmp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, tmp);
  // Named after this process's id so parallel runs never share a log; it is deleted first so stale
  // lines cannot match.
  const std::wstring log = std::wstring(tmp) + L"zuvo-dde-" + std::to_wstring(::GetCurrentProcessId()) + L".log";
  ::DeleteFileW(log.c_str());
  // The probe serves for 20 seconds; it is terminated at the end of the test in any case.
  std::wstring line = L"\"" + BinDir() + L"player_probe.exe\" dde-serve \"" + log + L"\" 20";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  const std::string url = zuvo::Utf16ToUtf8(u"http://127.0.0.1/webgames/拼图/play.html?名=值");
  // The server needs a moment to register its name: the sender retries.
  EXPECT_TRUE(zuvo::DdeSendExecute("Pondrix", "PondrixDDE", url, 10000, 5000));
  EXPECT_TRUE(zuvo::DdeSendExecute("Pondrix", "PondrixDDE", "Show", 0, 5000));
  // An exact match proves both executes arrived unchanged and in order, one hex line each.
  EXPECT_EQ(ReadAll(log), Hex(url) + "\n" + Hex("Show") + "\n");
  ::TerminateProcess(pi.hProcess, 0);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
  ::DeleteFileW(log.c_str());
}

}  // namespace
