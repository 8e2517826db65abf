#pragma once
// Style bits of Api_bar.ShowTitleBar. Showing sets caption, system menu, sizing
// frame, minimise and maximise boxes; hiding clears caption, sizing frame and
// maximise box only, so the taskbar can still minimise the window.
#include <cstdint>

namespace zuvo::client {

inline constexpr std::uint32_t kTitleBarShowBits = 0x00CF0000u;
inline constexpr std::uint32_t kTitleBarHideBits = 0x00C50000u;
// SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER
inline constexpr unsigned kTitleBarSetWindowPosFlags = 0x227u;

constexpr std::uint32_t TitleBarStyle(std::uint32_t style, bool show) {
  return show ? (style | kTitleBarShowBits) : (style & ~kTitleBarHideBits);
}

}  // namespace zuvo::client
