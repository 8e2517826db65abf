#include "client/win32/launch_process.h"

#include <tlhelp32.h>

#include <vector>

#include "client/core/settings.h"
#include "client/win32/dde_link.h"
#include "wide.h"

namespace zuvo::client {

namespace {
void AppendUtf8Line(const wchar_t* envName, const std::wstring& line) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), n, nullptr, nullptr);
  AppendLogLine(envName, utf8);
}
void LogLaunch(const std::wstring& commandLine) { AppendUtf8Line(L"ZUVO_LAUNCH_LOG", commandLine); }
HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }
bool DryRun() {
  wchar_t v[8] = {};
  return ::GetEnvironmentVariableW(L"ZUVO_LAUNCH_DRY_RUN", v, 8) && v[0] == L'1';
}
}  // namespace

void AppendLogLine(const wchar_t* envName, std::string_view bytes) {
  wchar_t path[MAX_PATH] = {};
  if (!::GetEnvironmentVariableW(envName, path, MAX_PATH)) return;
  HANDLE f = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  std::string text(bytes);
  text += '\n';
  DWORD written = 0;
  ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(f);
}

void LogEvent(const std::wstring& line) { AppendUtf8Line(L"ZUVO_EVENT_LOG", line); }

bool StartCommandLine(const std::wstring& commandLine, int showCmd) {
  LogLaunch(commandLine);
  if (DryRun()) return true;
  std::vector<wchar_t> buf(commandLine.begin(), commandLine.end());
  buf.push_back(0);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(showCmd);
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return true;
}

void OpenInExplorer(const std::wstring& url) {
  (void)StartCommandLine(L"Explorer.exe /s , " + url, SW_SHOWMINIMIZED);
}

bool FileExists(const std::wstring& path) {
  const DWORD a = ::GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFileInUse(const std::wstring& path) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  ::CloseHandle(h);
  return false;
}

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
    if (::ProcessIdToSessionId(pe.th32ProcessID, &theirSession) && theirSession != session) continue;
    HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pe.th32ProcessID);
    if (!p) continue;
    wchar_t image[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    if (::QueryFullProcessImageNameW(p, 0, image, &size) && ::lstrcmpiW(image, ours.c_str()) == 0 &&
        ::TerminateProcess(p, 0))
      ++ended;
    ::CloseHandle(p);
  }
  ::CloseHandle(snap);
  return ended;
}

}  // namespace zuvo::client
