// bare_window: the yardstick of Setup's start-up. One 511 x 335 window; at
// its first finished paint it writes "bare-window-painted <ms>" (ms since this
// process was created, GetProcessTimes) to the file named by its argument and
// quits.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The whole argument string wWinMain receives, used as the output path.
std::wstring gOut;

// FILETIME counts 100 ns units, so dividing by 10000 gives milliseconds. For example, 1,500,000
// units give 150 ms.
ULONGLONG MsSinceCreation() {
  FILETIME created{}, exited{}, kernel{}, user{}, now{};
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return (ticks(now) - ticks(created)) / 10000;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    ::FillRect(dc, &ps.rcPaint, ::GetSysColorBrush(COLOR_BTNFACE));
    ::EndPaint(hwnd, &ps);
    // Static, so only the first paint writes the line and posts the quit. Later paints still fill.
    static bool done = false;
    if (!done) {
      done = true;
      // Append mode keeps the lines of earlier runs in the same file.
      if (FILE* f = _wfopen(gOut.c_str(), L"ab")) {
        std::fprintf(f, "bare-window-painted %llu\n", MsSinceCreation());
        std::fclose(f);
      }
      ::PostQuitMessage(0);
    }
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int) {
  gOut = args;
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"BareWindow";
  ::RegisterClassW(&wc);
  // 511 x 335 is the client size. AdjustWindowRect grows it to the outer size for this style with
  // no menu.
  RECT rc{0, 0, 511, 335};
  ::AdjustWindowRect(&rc, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE);
  HWND hwnd = ::CreateWindowW(L"BareWindow", L"bare", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT, 0, rc.right - rc.left,
                              rc.bottom - rc.top, nullptr, nullptr, instance, nullptr);
  ::ShowWindow(hwnd, SW_SHOW);
  MSG msg;
  // The loop ends when GetMessageW returns 0 on WM_QUIT or -1 on error.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
