// marker.dll: DllRegisterServer / DllUnregisterServer append "<dll name>
// register|unregister" to ZUVO_MARKER_LOG (regsvr32 in the installer tests).
#include <windows.h>

#include <string>

#include "common/win32/test_log.h"

namespace {

// Set on process attach so Mark names this DLL's own file, not the program that loaded it.
HMODULE gModule = nullptr;

void Mark(const wchar_t* what) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(gModule, path, MAX_PATH);
  const std::wstring self = path;
  zuvo::AppendUtf8Line(L"ZUVO_MARKER_LOG", self.substr(self.find_last_of(L'\\') + 1) + L" " + what);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) gModule = instance;
  return TRUE;
}

// Logs, then always reports success, so regsvr32 sees a registration that worked.
extern "C" HRESULT WINAPI DllRegisterServer() {
  Mark(L"register");
  return S_OK;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  Mark(L"unregister");
  return S_OK;
}
