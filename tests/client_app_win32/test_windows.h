#pragma once
// Helpers of the client's Windows tests: a plain pop-up window of a class of
// the test's own, and a whole file read back.
#include <windows.h>

#include <string>

namespace zuvo::client::test_support {

// A hidden pop-up window; the class is registered on first use.
inline HWND MakeTestWindow(const wchar_t* className, WNDPROC proc = DefWindowProcW, int width = 10, int height = 10) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  RegisterClassW(&wc);  // fails harmlessly once the class exists
  return CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

inline std::string ReadWholeFile(const std::wstring& path) {
  std::string text;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return text;
  char buf[4096];
  DWORD n = 0;
  while (::ReadFile(f, buf, sizeof(buf), &n, nullptr) && n > 0) text.append(buf, n);
  CloseHandle(f);
  return text;
}

}  // namespace zuvo::client::test_support
