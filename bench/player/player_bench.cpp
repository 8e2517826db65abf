// player_bench.exe <Pondrix.exe> <portal base> <rounds> <event log>
// Each round: cold start of the player with address A_i until its page is
// shown, then address B_i by DDE until that page is shown; then the player
// is closed. Times come from QueryPerformanceCounter readings taken here and
// in the player ("shown <tab> <qpc>"), one clock for every process. Last, the
// hand-off with 30 tabs already open.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/win32/dde_link.h"

namespace {

// gExe holds the player's path and gLog the event log's path. main widens both from the arguments
// one byte per character, so only ASCII paths come through unchanged.
std::wstring gExe, gLog;
std::string gPortal;
// Counter ticks per second. It stays 1 until main reads QueryPerformanceFrequency, so Ms only
// gives milliseconds after that.
double gFreq = 1;

std::string ReadLog() {
  std::string text;
  // The file is opened with every share mode so it can be read while the player still holds it for
  // writing. A missing log gives empty text, which WaitShown treats as "no line yet".
  HANDLE f = ::CreateFileW(gLog.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return text;
  // The whole file is read again on every call, in 64 KB pieces, until ReadFile fails or returns 0
  // bytes.
  char buf[65536];
  DWORD n = 0;
  while (::ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  ::CloseHandle(f);
  return text;
}

// The counter of the first "shown <tab> <qpc>" line, 0 when none within 60 s.
long long WaitShown(int tab) {
  // The trailing space keeps tab 1 from matching a "shown 10 ..." line.
  const std::string prefix = "shown " + std::to_string(tab) + " ";
  // The log is polled 6000 times with 10 ms sleeps, about 60 s plus the time spent reading.
  for (int i = 0; i < 6000; ++i) {
    const std::string log = ReadLog();
    const size_t at = log.find(prefix);
    // A match counts only at the very start of the log or right after a newline.
    if (at != std::string::npos && (at == 0 || log[at - 1] == '\n'))
      return std::atoll(log.c_str() + at + prefix.size());
    ::Sleep(10);
  }
  // 0 means the timeout passed. Every caller treats 0 as "no figure".
  return 0;
}

long long Now() {
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return t.QuadPart;
}
// The tick difference is scaled to milliseconds. For example, 3,000,000 ticks at 10,000,000 ticks
// per second gives 300 ms.
double Ms(long long from, long long to) { return (to - from) * 1000.0 / gFreq; }

struct Player {
  PROCESS_INFORMATION pi{};
};

bool Start(const std::string& url, Player& p) {
  // The executable path is quoted. The address is widened byte by byte.
  std::wstring line = L"\"" + gExe + L"\" " + std::wstring(url.begin(), url.end());
  STARTUPINFOW si{sizeof(si)};
  // CreateProcessW may change the command line, hence the writable line.data(). Handles are not
  // inherited.
  return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &p.pi) != FALSE;
}

// EnumWindows calls this for each top-level window, with the player's process id passed through
// LPARAM. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CloseOwn(HWND h, LPARAM pid) {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(h, &owner);
  if (owner == static_cast<DWORD>(pid) && ::IsWindowVisible(h)) ::PostMessageW(h, WM_CLOSE, 0, 0);
  return TRUE;
}

// Closing also deletes the log, so the next round's WaitShown cannot match a line left by this
// round.
void Close(Player& p) {
  ::EnumWindows(CloseOwn, p.pi.dwProcessId);
  // The player gets up to 15 s to exit after WM_CLOSE. After that it is terminated with exit code
  // 1.
  if (::WaitForSingleObject(p.pi.hProcess, 15000) != WAIT_OBJECT_0) ::TerminateProcess(p.pi.hProcess, 1);
  ::CloseHandle(p.pi.hProcess);
  ::CloseHandle(p.pi.hThread);
  ::DeleteFileW(gLog.c_str());
}

bool Send(const std::string& url) { return zuvo::DdeSendExecute("Pondrix", "PondrixDDE", url, 5000, 10000); }

void Print(const char* what, std::vector<double> v) {
  if (v.empty()) {
    std::printf("%s: no figures\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  // For an even count the upper middle element is used. With 4 figures that is index 2, the third
  // smallest.
  std::printf("%s: median %.1f ms, min %.1f ms, max %.1f ms (%zu rounds)\n", what, v[v.size() / 2], v.front(), v.back(),
              v.size());
}

}  // namespace

int main(int argc, char** argv) {
  // With fewer than four arguments after the program name, the bench exits with code 2 and prints
  // nothing.
  if (argc < 5) return 2;
  auto wide = [](const char* s) { std::string t(s); return std::wstring(t.begin(), t.end()); };
  gExe = wide(argv[1]);
  gPortal = argv[2];
  const int rounds = std::atoi(argv[3]);
  gLog = wide(argv[4]);
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  gFreq = static_cast<double>(f.QuadPart);
  ::SetEnvironmentVariableW(L"ZUVO_PLAYER_EVENT_LOG", gLog.c_str());
  ::DeleteFileW(gLog.c_str());

  // The tick count goes into every address, so addresses differ from run to run and from round to
  // round.
  const std::string stamp = std::to_string(::GetTickCount());
  std::vector<double> cold, dde;
  for (int r = 0; r < rounds; ++r) {
    Player p;
    // t0 is read before CreateProcessW, so the cold figure includes process creation.
    const long long t0 = Now();
    if (!Start(gPortal + "webgames/cold-" + stamp + "-" + std::to_string(r) + "/play.html", p)) return 1;
    const long long shown0 = WaitShown(0);
    if (shown0) cold.push_back(Ms(t0, shown0));
    const long long t1 = Now();
    const bool sent = Send(gPortal + "webgames/dde-" + stamp + "-" + std::to_string(r) + "/play.html");
    // When the DDE send fails, there is no wait and no hand-off figure for that round.
    const long long shown1 = sent ? WaitShown(1) : 0;
    if (shown1) dde.push_back(Ms(t1, shown1));
    Close(p);
  }
  Print("cold start", cold);
  Print("DDE hand-off", dde);
  // Print sorted copies, so the medians need sorting here as well. The ratio is printed only when
  // both lists have figures.
  if (!cold.empty() && !dde.empty()) {
    std::sort(cold.begin(), cold.end());
    std::sort(dde.begin(), dde.end());
    // For example, a 90 ms hand-off against a 600 ms cold start gives 0.150.
    std::printf("ratio DDE / cold start (medians): %.3f (goal <= 0.2)\n", dde[dde.size() / 2] / cold[cold.size() / 2]);
  }

  // For information: the hand-off with 30 tabs open.
  Player p;
  if (Start(gPortal + "webgames/many-" + stamp + "-0/play.html", p) && WaitShown(0)) {
    // The results of these 29 sends are ignored. Only the wait for tab 29 below decides whether
    // the timed send happens.
    for (int i = 1; i < 30; ++i) (void)Send(gPortal + "webgames/many-" + stamp + "-" + std::to_string(i) + "/play.html");
    if (WaitShown(29)) {
      const long long t = Now();
      // The timed address is the 31st page, tab 30, sent while tabs 0 to 29 are open.
      if (Send(gPortal + "webgames/many-" + stamp + "-30/play.html"))
        if (const long long s = WaitShown(30)) std::printf("DDE hand-off with 30 tabs open: %.1f ms\n", Ms(t, s));
    }
    Close(p);
  }
  return 0;
}
