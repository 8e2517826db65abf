/*
 * Writes an Image as an uncompressed Windows bitmap: a 54-byte file and info header, then the rows
 * from the bottom up, each padded with zeros to a multiple of four bytes. Both public entry points
 * share one encoder and differ only in bit depth; the 32-bit form scales each colour channel by
 * its alpha first.
 */
#include "tools/skin/codec/bmp_writer.h"

#include <stdexcept>

namespace skin {
namespace {

std::uint8_t Premultiply(std::uint8_t c, std::uint8_t a) {
  // Rounded division by 255 without a divide: for c 200 and a 128, t is 25728, and (25728 + 100)
  // >> 8 gives 100, the same as 200 x 128 / 255 rounded.
  const unsigned t = static_cast<unsigned>(c) * a + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

Bytes Encode(const Image& image, int bitsPerPixel) {
  if (image.width <= 0 || image.height <= 0) throw std::invalid_argument("EncodeBmp: empty image");
  const int bytesPerPixel = bitsPerPixel / 8;
  // Row length rounded up to four bytes: width 74 at three bytes per pixel gives 222, stored as
  // 224.
  const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * bytesPerPixel + 3) & ~3u;
  const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(image.height);
  Bytes out;
  out.reserve(54 + pixelBytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  PutU32(out, 54 + pixelBytes);
  PutU32(out, 0);
  PutU32(out, 54);
  // BITMAPINFOHEADER
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(image.width));
  PutU32(out, static_cast<std::uint32_t>(image.height));  // positive: bottom-up
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(bitsPerPixel));
  PutU32(out, 0);  // BI_RGB
  PutU32(out, pixelBytes);
  PutU32(out, 3780);  // 96 dpi in pixels per metre
  PutU32(out, 3780);
  PutU32(out, 0);
  PutU32(out, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    std::uint32_t written = 0;
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = image.At(x, y);
      if (bytesPerPixel == 4) {
        out.insert(out.end(), {Premultiply(p.b, p.a), Premultiply(p.g, p.a), Premultiply(p.r, p.a), p.a});
      } else {
        out.insert(out.end(), {p.b, p.g, p.r});
      }
      written += static_cast<std::uint32_t>(bytesPerPixel);
    }
    for (; written < stride; ++written) out.push_back(0);
  }
  return out;
}

}  // namespace

Bytes EncodeBmp24(const Image& image) { return Encode(image, 24); }
Bytes EncodeBmp32Premultiplied(const Image& image) { return Encode(image, 32); }

}  // namespace skin
