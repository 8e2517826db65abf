/*
 * Decodes picture files into SkinImage pixel buffers, with a size cap that depends on whether the
 * picture is a skin or a thumbnail. It can resize an image bilinearly and copy images to GDI
 * device contexts, and it also keeps a shared cache of UI fonts. Loading runs from the path
 * through ReadPictureFile with the chosen limits to FromPicture, which keeps only the first frame.
 * Every Draw function except DrawPixels ends in DrawImageStretched. That function builds a
 * temporary DIB section on each call, so no GDI object is held between draws.
 */
#include "client/win32/chrome/skin_image.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <map>
#include <memory>

#include "client/core/settings.h"
#include "cjk_font.h"
#include "image_file.h"
#include "wide.h"

namespace zuvo::client {
namespace {

// Skins are drawn at their own size; the largest is the page background.
constexpr image::DecodeLimits kSkinLimits{64u << 20, 4096 * 4096};
// A thumbnail only fills a 74 x 74 tile: a bigger picture is a damaged or
// hostile one, and decoding it would hold up the first paint.
constexpr image::DecodeLimits kThumbnailLimits{8u << 20, 1024 * 1024};

// A failed decode returns the default 0 x 0 SkinImage, which tests false and draws nothing. For an
// animated picture, only frame 0 is copied.
SkinImage FromPicture(const image::DecodeResult& decoded) {
  SkinImage img;
  if (!decoded.ok()) return img;
  const image::Picture& picture = decoded.picture;
  img.width = picture.width;
  img.height = picture.height;
  img.pixels.assign(picture.Frame(0), picture.Frame(0) + picture.PixelsPerFrame());
  return img;
}

}  // namespace

SkinImage LoadSkinImage(const std::wstring& path) { return FromPicture(ReadPictureFile(path, kSkinLimits)); }

SkinImage LoadThumbnailImage(const std::wstring& path) { return FromPicture(ReadPictureFile(path, kThumbnailLimits)); }

std::wstring SkinPath(const std::wstring& name) {
  return ToWide(gSettings.appDir) + L"Skin\\DefaultSkin\\" + name;
}

// Each output pixel centre is mapped back into source coordinates. Shrinking a 100-wide source to
// 50, output x = 10 gives fx = 10.5 * 100 / 50 - 0.5 = 20.5, so source columns 20 and 21 are
// blended equally (tx = 0.5).
SkinImage Resized(const SkinImage& src, int width, int height) {
  SkinImage out;
  if (!src || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // When enlarging, the first row would map to a negative coordinate, so it is clamped to 0. For
    // example, height 2 to 4 at y = 0 gives 0.5 * 2 / 4 - 0.5 = -0.25, which becomes 0.
    const double fy = std::max(0.0, (y + 0.5) * src.height / height - 0.5);
    // y1 is clamped to the last row, so the bottom edge blends with itself instead of reading past
    // the buffer.
    const int y0 = std::min(static_cast<int>(fy), src.height - 1), y1 = std::min(y0 + 1, src.height - 1);
    const double ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const double fx = std::max(0.0, (x + 0.5) * src.width / width - 0.5);
      const int x0 = std::min(static_cast<int>(fx), src.width - 1), x1 = std::min(x0 + 1, src.width - 1);
      const double tx = fx - x0;
      // The alpha byte starts at 0xFF and only the three colour bytes (shifts 0, 8, 16) are
      // interpolated, so every result pixel is opaque.
      std::uint32_t v = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        auto c = [&](int xx, int yy) { return double((src.pixels[yy * src.width + xx] >> shift) & 0xFF); };
        const double top = c(x0, y0) * (1 - tx) + c(x1, y0) * tx;
        const double bottom = c(x0, y1) * (1 - tx) + c(x1, y1) * tx;
        // Adding 0.5 rounds to the nearest value before truncation, and the clamp keeps it within
        // one byte.
        v |= std::uint32_t(std::clamp(top * (1 - ty) + bottom * ty + 0.5, 0.0, 255.0)) << shift;
      }
      out.pixels[y * width + x] = v;
    }
  }
  return out;
}

// Copies the buffer 1:1 with no scaling; pixels must hold at least width * height values.
void DrawPixels(HDC dc, const std::uint32_t* pixels, int width, int height, int x, int y) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, which matches the top-row-first order of the pixels.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  ::SetDIBitsToDevice(dc, x, y, width, height, 0, 0, 0, height, pixels, &bi, DIB_RGB_COLORS);
}

// The source rectangle (sx, sy, sw, sh) is given in image pixels. Equal sizes take a plain BitBlt;
// otherwise StretchBlt runs in COLORONCOLOR mode, which drops pixels rather than blending them
// when shrinking.
void DrawImageStretched(HDC dc, const SkinImage& img, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
  if (!img || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = img.width;
  bi.bmiHeader.biHeight = -img.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  // StretchDIBits counts source rows from the bottom for a top-down DIB on some GDIs;
  // blit through a memory DC instead so the rectangle means the same everywhere.
  void* bits = nullptr;
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (mem && bmp && bits) {
    // Four bytes per pixel fills the width x height x 32-bit section exactly.
    std::memcpy(bits, img.pixels.data(), img.pixels.size() * 4);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    if (dw == sw && dh == sh) ::BitBlt(dc, dx, dy, dw, dh, mem, sx, sy, SRCCOPY);
    else {
      ::SetStretchBltMode(dc, COLORONCOLOR);
      ::StretchBlt(dc, dx, dy, dw, dh, mem, sx, sy, sw, sh, SRCCOPY);
    }
    ::SelectObject(mem, old);
  }
  // Both GDI objects are released on every path, including when only one of them was created.
  if (bmp) ::DeleteObject(bmp);
  if (mem) ::DeleteDC(mem);
}

void DrawImagePart(HDC dc, const SkinImage& img, int dx, int dy, int w, int h, int sx, int sy) {
  DrawImageStretched(dc, img, dx, dy, w, h, sx, sy, w, h);
}

// Draws the whole image, unscaled, with its top-left corner at (x, y).
void DrawImage(HDC dc, const SkinImage& img, int x, int y) { DrawImagePart(dc, img, x, y, img.width, img.height, 0, 0); }

// Fonts are keyed by height and weight as key = height * 2 + bold, so 12 normal is 24 and 12 bold
// is 25. Each font is created once and shared by every caller, so callers must not delete the
// returned handle.
HFONT UiFont(int pixelHeight, bool bold) {
  static std::map<int, HFONT> cache;  // lives for the process: shared by every window
  const int key = pixelHeight * 2 + (bold ? 1 : 0);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // A negative height asks GDI to match the character height rather than the cell height.
  HFONT f = ::CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, CjkFontFace());
  cache[key] = f;
  return f;
}

}  // namespace zuvo::client
