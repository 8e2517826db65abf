// A tiny cdecl library for cCDECL's tests: it records the arguments it was
// called with and counts its calls, so a test sees exactly what arrived.
#include <windows.h>

namespace {
int gArgs[16];
int gCalls = 0;
}  // namespace

extern "C" {

__declspec(dllexport) int __cdecl Record16(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9,
                                           int a10, int a11, int a12, int a13, int a14, int a15, int a16) {
  const int args[16] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
  for (int i = 0; i < 16; ++i) gArgs[i] = args[i];
  ++gCalls;
  return a1 * 1000 + a16;
}

__declspec(dllexport) int __cdecl Twice(int x) {
  ++gCalls;
  return 2 * x;
}

__declspec(dllexport) int __cdecl FailWith(int code) {
  ++gCalls;
  ::SetLastError(static_cast<DWORD>(code));
  return -1;
}

__declspec(dllexport) int __cdecl ProbeCalls() { return gCalls; }
__declspec(dllexport) int __cdecl ProbeArg(int i) { return (i >= 0 && i < 16) ? gArgs[i] : -1; }

__declspec(dllexport) void __cdecl ProbeReset() {
  gCalls = 0;
  for (int& a : gArgs) a = 0;
}

}  // extern "C"
