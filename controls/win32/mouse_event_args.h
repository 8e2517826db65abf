#pragma once
// The Button and Shift arguments of the controls' mouse events from a mouse
// message's wParam. Button: 1 left, 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl,
// 4 Alt (Alt is not in wParam, so it is read from the keyboard state).
#include <windows.h>

#include <cstdint>

namespace ctl {

inline std::int16_t ButtonsOf(WPARAM wParam) {
  std::int16_t b = 0;
  if (wParam & MK_LBUTTON) b |= 1;
  if (wParam & MK_RBUTTON) b |= 2;
  if (wParam & MK_MBUTTON) b |= 4;
  return b;
}

inline std::int16_t ShiftOf(WPARAM wParam) {
  std::int16_t s = 0;
  if (wParam & MK_SHIFT) s |= 1;
  if (wParam & MK_CONTROL) s |= 2;
  if (::GetKeyState(VK_MENU) < 0) s |= 4;
  return s;
}

}  // namespace ctl
