// tray_icons.exe: prints how many icons Wine's stand-in notification area
// shows (the display has no tray of its own, so Wine keeps the icons in a
// window of its own, one child window per icon; 0 while that window is hidden
// or absent). The end-to-end runs have no other way to read the tray.
#include <windows.h>

#include <cstdio>

namespace {
int gIcons = 0;

BOOL CALLBACK CountIcon(HWND icon, LPARAM) {
  if (::IsWindowVisible(icon)) ++gIcons;
  return TRUE;
}

BOOL CALLBACK CountTray(HWND window, LPARAM) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (::lstrcmpW(name, L"__winex11_standalone_tray") == 0 && ::IsWindowVisible(window))
    ::EnumChildWindows(window, CountIcon, 0);
  return TRUE;
}
}  // namespace

int main() {
  ::EnumWindows(CountTray, 0);
  std::printf("%d\n", gIcons);
  return 0;
}
