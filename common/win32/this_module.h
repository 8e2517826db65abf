#pragma once
// The module (exe or DLL) whose code calls this: a function's own address lies
// in the module it was linked into, so each DLL that includes this header gets
// its own handle, where GetModuleHandle(nullptr) would give the host program.
#include <windows.h>

namespace zuvo {

inline HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace zuvo
