#pragma once
// A 32-bpp top-down DIB section: rows from the top, pixels as B, G, R, A bytes
// (0x00RRGGBB as a 32-bit value), the layout decoders and screen grabs share.
#include <windows.h>

namespace zuvo {

// nullptr when the section cannot be made; *bits receives the pixels.
[[nodiscard]] inline HBITMAP CreateTopDownDib32(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace zuvo
