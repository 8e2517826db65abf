/*
 * Forwards each IWindowOps call straight to the matching Win32 function. The opaque WindowHandle
 * is converted to an HWND on the way in, and Win32 rectangles and metrics are converted back to
 * the core's Edges and Size on the way out. Results of the setter calls are not passed back.
 */
#include "controls/win32/window_ops.h"

#include <windows.h>

namespace ctl {
namespace {
HWND H(WindowHandle w) { return reinterpret_cast<HWND>(w); }
}  // namespace

std::int32_t Win32WindowOps::GetStyle(WindowHandle w) { return static_cast<std::int32_t>(::GetWindowLongW(H(w), GWL_STYLE)); }
void Win32WindowOps::SetStyle(WindowHandle w, std::int32_t style) { ::SetWindowLongW(H(w), GWL_STYLE, style); }
void Win32WindowOps::SetParent(WindowHandle child, WindowHandle parent) { ::SetParent(H(child), H(parent)); }
Size Win32WindowOps::ScreenSize() { return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }
Edges Win32WindowOps::WindowRect(WindowHandle w) {
  RECT r{};
  ::GetWindowRect(H(w), &r);
  return {r.left, r.top, r.right, r.bottom};
}
void Win32WindowOps::SetWindowPos(WindowHandle w, WindowHandle after, std::int32_t x, std::int32_t y, std::int32_t cx,
                                  std::int32_t cy, std::uint32_t flags) {
  ::SetWindowPos(H(w), H(after), x, y, cx, cy, flags);
}
void Win32WindowOps::RedrawWindow(WindowHandle w, std::uint32_t flags) { ::RedrawWindow(H(w), nullptr, nullptr, flags); }
void Win32WindowOps::SetActiveWindow(WindowHandle w) { ::SetActiveWindow(H(w)); }

// One instance for the whole process, built on the first call. It holds no state, so every caller
// can share it.
Win32WindowOps& DefaultWindowOps() {
  static Win32WindowOps ops;
  return ops;
}

}  // namespace ctl
