// Exports of "TarnelRada.ocx". The control is used through its factory; the
// registration entry points exist so that Setup's "regsvr32" step succeeds.
#include <windows.h>

#include "components/tarnelrada/tarnelrada_api.h"
#include "components/tarnelrada/win32/rada_control.h"

extern "C" {

__declspec(dllexport) tarnelrada::IRadaControl* __stdcall TarnelRadaCreateControl() {
  return tarnelrada::CreateRadaControl();  // never throws
}

// Nothing to write: no COM class is registered, the factory export is the way in.
__declspec(dllexport) HRESULT __stdcall DllRegisterServer() { return S_OK; }
__declspec(dllexport) HRESULT __stdcall DllUnregisterServer() { return S_OK; }
__declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() {
  return tarnelrada::gLiveControls.load() == 0 ? S_OK : S_FALSE;
}

}  // extern "C"
