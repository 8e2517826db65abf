/*
 * Talks to the player program over DDE and ends its running copies. PlayerAnswers opens a short
 * client-only DDE session just to test whether a server answers on the service and topic pair.
 * SendToPlayer sends an execute string with a 3000 ms timeout, and EndOurPlayers terminates
 * matching processes and returns how many it ended.
 */
#include "client/win32/launch_process.h"

#include <tlhelp32.h>

#include <vector>

#include "client/core/settings.h"
#include "common/win32/dde_link.h"
#include "common/win32/wide.h"

namespace zuvo::client {

namespace {
HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }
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
  // The handle is only tested for null after the session is torn down; non-null means a server
  // accepted the connection.
  return c != nullptr;
}

bool SendToPlayer(const std::string& text) { return DdeSendExecute("Pondrix", "PondrixDDE", text, 0, 3000); }

int EndOurPlayers() {
  const std::wstring ours = ToWide(gSettings.appDir) + L"Pondrix.exe";
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  int ended = 0;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof(pe);
  DWORD session = 0;
  ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
  for (BOOL more = ::Process32FirstW(snap, &pe); more; more = ::Process32NextW(snap, &pe)) {
    if (::lstrcmpiW(pe.szExeFile, L"Pondrix.exe") != 0) continue;
    DWORD theirSession = 0;
    // Processes in another session are skipped. If the session lookup fails, the process is still
    // checked by its path.
    if (::ProcessIdToSessionId(pe.th32ProcessID, &theirSession) && theirSession != session) continue;
    HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pe.th32ProcessID);
    if (!p) continue;
    wchar_t image[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    // A matching name alone is not enough. Only a process whose full image path equals the one in
    // our program folder (compared without case) is terminated and counted.
    if (::QueryFullProcessImageNameW(p, 0, image, &size) && ::lstrcmpiW(image, ours.c_str()) == 0 &&
        ::TerminateProcess(p, 0))
      ++ended;
    ::CloseHandle(p);
  }
  ::CloseHandle(snap);
  return ended;
}

}  // namespace zuvo::client
