// A stand-in for the web-game player in tests: answers DDE on
// "Pondrix|PondrixDDE" and records its start and every execute string in the
// file named by FAKE_PONDRIX_LOG. FAKE_PONDRIX_DELAY_MS holds the DDE name
// back that long, as a player still starting does. Ends after 60 s or on
// WM_CLOSE.
#include <windows.h>
#include <ddeml.h>

#include <cstdlib>
#include <string>

namespace {
DWORD gInst = 0;
HSZ gService = nullptr, gTopic = nullptr;

void Log(const std::string& line) {
  char path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("FAKE_PONDRIX_LOG", path, MAX_PATH)) return;
  HANDLE f = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD n = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
  CloseHandle(f);
}

HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_CONNECT)
    return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DdeCmpStringHandles(hsz1, gTopic) == 0 &&
                                                             DdeCmpStringHandles(hsz2, gService) == 0));
  if (type == XTYP_EXECUTE) {
    char buf[4096] = {};
    DdeGetData(data, reinterpret_cast<LPBYTE>(buf), sizeof(buf) - 1, 0);
    Log(std::string("exec ") + buf);
    return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
  }
  return nullptr;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const char* cmd = GetCommandLineA();
  Log(std::string("start ") + cmd);
  char delay[32] = {};
  if (GetEnvironmentVariableA("FAKE_PONDRIX_DELAY_MS", delay, sizeof delay)) Sleep(strtoul(delay, nullptr, 10));
  if (DdeInitializeA(&gInst, Callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) return 1;
  gService = DdeCreateStringHandleA(gInst, "Pondrix", CP_WINANSI);
  gTopic = DdeCreateStringHandleA(gInst, "PondrixDDE", CP_WINANSI);
  DdeNameService(gInst, gService, nullptr, DNS_REGISTER);
  SetTimer(nullptr, 0, 60000, nullptr);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER) break;
    DispatchMessageW(&m);
  }
  DdeNameService(gInst, gService, nullptr, DNS_UNREGISTER);
  DdeUninitialize(gInst);
  return 0;
}
