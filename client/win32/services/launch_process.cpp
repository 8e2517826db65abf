#include "client/win32/services/launch_process.h"

#include <tlhelp32.h>

#include <vector>

#include "client/core/settings.h"
#include "common/win32/dde_link.h"
#include "common/win32/message_pump.h"
#include "common/win32/process_image.h"
#include "common/win32/wide.h"
#include "zuvo/utf.h"

namespace zuvo::client {

namespace {
HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// One spelling per file: full path, doubled separators and "." parts gone
// (at a drive root the program folder reads "R:\\"), short names made long.
std::wstring NormalisedPath(const std::wstring& path) {
  const DWORD need = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (need == 0) return path;
  std::wstring full(need, L'\0');
  const DWORD n = ::GetFullPathNameW(path.c_str(), need, full.data(), nullptr);
  if (n == 0 || n >= need) return path;
  full.resize(n);
  const DWORD longNeed = ::GetLongPathNameW(full.c_str(), nullptr, 0);
  if (longNeed == 0) return full;  // a file that is gone keeps its full name
  std::wstring longPath(longNeed, L'\0');
  const DWORD m = ::GetLongPathNameW(full.c_str(), longPath.data(), longNeed);
  if (m == 0 || m >= longNeed) return full;
  longPath.resize(m);
  return longPath;
}

// A player that is starting has not registered its DDE name yet.
constexpr DWORD kPlayerStartWaitMs = 5000;

std::wstring OurPlayerPath() { return ToWide(gSettings.appDir) + L"Pondrix.exe"; }

// Calls act(process) for every "Pondrix.exe" of this session whose image is
// the one in our program folder; act returns false to stop.
template <typename Act>
void ForEachOurPlayer(DWORD access, Act act) {
  const std::wstring ours = NormalisedPath(OurPlayerPath());
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof(pe);
  DWORD session = 0;
  ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
  for (BOOL more = ::Process32FirstW(snap, &pe); more; more = ::Process32NextW(snap, &pe)) {
    if (::lstrcmpiW(pe.szExeFile, L"Pondrix.exe") != 0) continue;
    DWORD theirSession = 0;
    if (::ProcessIdToSessionId(pe.th32ProcessID, &theirSession) && theirSession != session) continue;
    HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | access, FALSE, pe.th32ProcessID);
    if (!p) continue;
    const std::wstring image = ProcessImagePath(p);
    bool go = true;
    if (!image.empty() && SamePathIgnoringCase(NormalisedPath(image), ours)) go = act(p);
    ::CloseHandle(p);
    if (!go) break;
  }
  ::CloseHandle(snap);
}
}  // namespace

bool PlayerAnswers() {
  DWORD inst = 0;
  if (::DdeInitializeA(&inst, NoCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
    return false;
  HSZ s = ::DdeCreateStringHandleA(inst, "Pondrix", CP_WINANSI);
  HSZ t = ::DdeCreateStringHandleA(inst, "PondrixDDE", CP_WINANSI);
  HCONV c = ::DdeConnect(inst, s, t, nullptr);
  if (c) ::DdeDisconnect(c);
  ::DdeFreeStringHandle(inst, s);
  ::DdeFreeStringHandle(inst, t);
  ::DdeUninitialize(inst);
  return c != nullptr;
}

bool PlayerProcessExists() {
  bool found = false;
  ForEachOurPlayer(0, [&](HANDLE) {
    found = true;
    return false;
  });
  return found;
}

bool PlayerRunningOrStarting(const std::wstring& playerExe) {
  return IsFileInUse(playerExe) || PlayerProcessExists() || PlayerAnswers();
}

bool SendToPlayer(const std::u16string& url) {
  const std::string text = Utf16ToUtf8(url);
  // The player brings its window to the front for the game it is handed.
  ::AllowSetForegroundWindow(ASFW_ANY);
  auto send = [&] { return DdeSendExecute("Pondrix", "PondrixDDE", text, 0, 3000); };
  if (send()) return true;
  // A player that is starting answers once its window is up; the client's
  // window stays responsive meanwhile.
  bool sent = false;
  (void)PumpMessagesUntil([&] { return (sent = send()) || !(PlayerProcessExists() || IsFileInUse(OurPlayerPath())); }, kPlayerStartWaitMs, 100);
  return sent;
}

int EndOurPlayers() {
  int ended = 0;
  ForEachOurPlayer(PROCESS_TERMINATE, [&](HANDLE p) {
    if (::TerminateProcess(p, 0)) ++ended;
    return true;
  });
  return ended;
}

}  // namespace zuvo::client
