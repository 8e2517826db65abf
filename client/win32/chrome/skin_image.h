#pragma once
// Skin and thumbnail pictures (BMP, GIF, JPEG, PNG) decoded to 32-bit BGRA
// and drawn with GDI; a missing file gives an empty image that draws nothing.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zuvo::client {

struct SkinImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // BGRA, top row first, alpha as stored
  explicit operator bool() const { return width > 0 && height > 0; }
};

// Empty when the file is missing, no picture, or larger than a skin may be.
SkinImage LoadSkinImage(const std::wstring& path);
// The same for a game's thumbnail, with the much smaller cap a tile needs.
SkinImage LoadThumbnailImage(const std::wstring& path);
// The program folder's "Skin\DefaultSkin\" + name.
std::wstring SkinPath(const std::wstring& name);
// A width x height copy, resampled (bilinear), alpha forced opaque.
SkinImage Resized(const SkinImage& src, int width, int height);

// Plain copies of a part of the image (alpha ignored).
void DrawImage(HDC dc, const SkinImage& img, int x, int y);
void DrawImagePart(HDC dc, const SkinImage& img, int dx, int dy, int w, int h, int sx, int sy);
void DrawImageStretched(HDC dc, const SkinImage& img, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);
// Copies pixels (width x height BGRA) to the DC.
void DrawPixels(HDC dc, const std::uint32_t* pixels, int width, int height, int x, int y);

// A font with CJK glyphs (CjkFontFace of common/win32/cjk_font.h).
HFONT UiFont(int pixelHeight, bool bold = false);

}  // namespace zuvo::client
