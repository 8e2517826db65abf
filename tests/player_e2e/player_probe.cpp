// player_probe.exe: what the end-to-end script cannot do from a shell.
//   start-wait           starts $PROBE_COMMAND_LINE exactly (CreateProcessW, in
//                        $PROBE_CWD when set), prints "pid <n>", waits, prints
//                        "exit <code>"
//   send                 one DDE execute of $PROBE_DDE_TEXT as UTF-8; "ack 1|0"
//   sendhex <hex>        one DDE execute of exactly these bytes; "ack 1|0"
//   sendlong <n>         one DDE execute of an n-byte address; "ack 1|0"
//   connect              "connect 1|0": whether "Pondrix|PondrixDDE" answers
//   windows <pid>        the number of windows (top-level and children) of a process
//   iconic <pid>         "iconic 1|0": the process's main window is minimised
//   tips <pid>           "tips <n>": how many tooltip windows of the process are on screen
//   cache-plant <url> normal|cookie, cache-has <url>: URL-cache entries
//   dde-serve <log> <s>  serves "Pondrix|PondrixDDE" for s seconds, writing each
//                        execute's bytes as hex lines to <log>
#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/win32/dde_link.h"
#include "zuvo/utf.h"

namespace {

std::wstring Env(const wchar_t* name) {
  const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring v(n, L'\0');
  v.resize(::GetEnvironmentVariableW(name, v.data(), n));
  return v;
}

int StartWait() {
  std::wstring line = Env(L"PROBE_COMMAND_LINE");
  const std::wstring cwd = Env(L"PROBE_CWD");
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.empty() ? nullptr : cwd.c_str(),
                        &si, &pi)) {
    std::printf("start-failed %lu\n", ::GetLastError());
    return 1;
  }
  std::printf("pid %lu\n", pi.dwProcessId);
  std::fflush(stdout);
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(pi.hProcess, &code);
  std::printf("exit %lu\n", code);
  return 0;
}

int Send(const std::string& bytes) {
  const bool ok = zuvo::DdeSendExecute("Pondrix", "PondrixDDE", bytes, 0, 10000);
  std::printf("ack %d\n", ok ? 1 : 0);
  return ok ? 0 : 1;
}

std::string FromHex(const char* hex) {
  std::string out;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) out.push_back(static_cast<char>(std::strtoul(std::string(hex + i, 2).c_str(), nullptr, 16)));
  return out;
}

HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

int Connect() {
  DWORD inst = 0;
  ::DdeInitializeA(&inst, NoCallback, APPCMD_CLIENTONLY, 0);
  HSZ s = ::DdeCreateStringHandleA(inst, "Pondrix", CP_WINANSI);
  HSZ t = ::DdeCreateStringHandleA(inst, "PondrixDDE", CP_WINANSI);
  HCONV c = ::DdeConnect(inst, s, t, nullptr);
  if (c) ::DdeDisconnect(c);
  ::DdeUninitialize(inst);
  std::printf("connect %d\n", c ? 1 : 0);
  return 0;
}

struct Counter {
  DWORD pid;
  int count = 0;
};
BOOL CALLBACK CountChild(HWND, LPARAM p) {
  ++reinterpret_cast<Counter*>(p)->count;
  return TRUE;
}
BOOL CALLBACK CountTop(HWND h, LPARAM p) {
  auto* c = reinterpret_cast<Counter*>(p);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);
  if (pid == c->pid) {
    ++c->count;
    ::EnumChildWindows(h, CountChild, p);
  }
  return TRUE;
}

int Windows(DWORD pid) {
  Counter c{pid};
  ::EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
  std::printf("windows %d\n", c.count);
  return 0;
}

// Calls fn for each top-level window of the process whose class is cls
// (letter case aside).
template <typename Fn>
struct TopOfClassWalk {
  DWORD pid;
  const wchar_t* cls;
  Fn* fn;
  static BOOL CALLBACK Visit(HWND h, LPARAM p) {
    auto* w = reinterpret_cast<TopOfClassWalk*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(h, &owner);
    wchar_t name[64] = {};
    ::GetClassNameW(h, name, 64);
    if (owner == w->pid && lstrcmpiW(name, w->cls) == 0) (*w->fn)(h);
    return TRUE;
  }
};
template <typename Fn>
void ForEachTopOfClass(DWORD pid, const wchar_t* cls, Fn fn) {
  TopOfClassWalk<Fn> walk{pid, cls, &fn};
  ::EnumWindows(&TopOfClassWalk<Fn>::Visit, reinterpret_cast<LPARAM>(&walk));
}

int IconicState(DWORD pid) {
  int state = -1;
  ForEachTopOfClass(pid, L"ZuvoPondrixMain", [&](HWND h) { state = ::IsIconic(h) ? 1 : 0; });
  std::printf("iconic %d\n", state);
  return 0;
}

int TipsShown(DWORD pid) {
  int shown = 0;
  ForEachTopOfClass(pid, L"tooltips_class32", [&](HWND h) { shown += ::IsWindowVisible(h) ? 1 : 0; });
  std::printf("tips %d\n", shown);
  return 0;
}

int CachePlant(const char* url, bool cookie) {
  char file[MAX_PATH] = {};
  if (!::CreateUrlCacheEntryA(url, 0, "htm", file, 0)) return 1;
  HANDLE f = ::CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  ::WriteFile(f, "x", 1, &n, nullptr);
  ::CloseHandle(f);
  FILETIME zero{};
  const bool ok = ::CommitUrlCacheEntryA(url, file, zero, zero, cookie ? COOKIE_CACHE_ENTRY : NORMAL_CACHE_ENTRY,
                                         nullptr, 0, nullptr, nullptr);
  std::printf("planted %d\n", ok ? 1 : 0);
  return ok ? 0 : 1;
}

int CacheHas(const char* url) {
  DWORD size = 0;
  ::GetUrlCacheEntryInfoA(url, nullptr, &size);
  const bool has = ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
  std::printf("has %d\n", has ? 1 : 0);
  return 0;
}

FILE* gServeLog = nullptr;
int Serve(const char* log, int seconds) {
  gServeLog = std::fopen(log, "ab");
  zuvo::DdeServer server;
  if (!server.Start("Pondrix", "PondrixDDE", [](const std::string& bytes) {
        for (unsigned char b : bytes) std::fprintf(gServeLog, "%02X", b);
        std::fprintf(gServeLog, "\n");
        std::fflush(gServeLog);
      }))
    return 1;
  std::printf("serving\n");
  std::fflush(stdout);
  const DWORD end = ::GetTickCount() + seconds * 1000;
  while (::GetTickCount() < end) {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string cmd = argv[1];
  if (cmd == "start-wait") return StartWait();
  if (cmd == "send") return Send(zuvo::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(Env(L"PROBE_DDE_TEXT").c_str()))));
  if (cmd == "sendhex" && argc > 2) return Send(FromHex(argv[2]));
  if (cmd == "sendlong" && argc > 2) {
    std::string url = "http://127.0.0.1/long?";
    url.resize(std::strtoul(argv[2], nullptr, 10), 'a');
    return Send(url);
  }
  if (cmd == "connect") return Connect();
  if (cmd == "windows" && argc > 2) return Windows(std::strtoul(argv[2], nullptr, 10));
  if (cmd == "tips" && argc > 2) return TipsShown(std::strtoul(argv[2], nullptr, 10));
  if (cmd == "iconic" && argc > 2) return IconicState(std::strtoul(argv[2], nullptr, 10));
  if (cmd == "cache-plant" && argc > 3) return CachePlant(argv[2], std::string(argv[3]) == "cookie");
  if (cmd == "cache-has" && argc > 2) return CacheHas(argv[2]);
  if (cmd == "dde-serve" && argc > 3) return Serve(argv[2], std::atoi(argv[3]));
  return 2;
}
