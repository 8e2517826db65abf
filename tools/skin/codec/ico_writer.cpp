/*
 * Packs 32-bit images into the Windows icon and cursor container: a 6-byte header, one 16-byte
 * directory entry per image, then each image's bitmap body in the same order. Each body is a DIB
 * header, straight-alpha BGRA rows from the bottom up, and a 1-bit mask. Cursors differ only in
 * the type field and in storing the hotspot where icons store planes and bit depth.
 */
#include "tools/skin/codec/ico_writer.h"

#include <stdexcept>

namespace skin {
namespace {

Bytes IconBitmap(const Image& image) {
  Bytes out;
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(image.width));
  // The height counts both the colour rows and the mask rows that follow them, hence twice the
  // image height.
  PutU32(out, static_cast<std::uint32_t>(image.height * 2));
  PutU16(out, 1);
  PutU16(out, 32);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = image.At(x, y);
      out.insert(out.end(), {p.b, p.g, p.r, p.a});  // icons use straight alpha
    }
  }
  // Mask rows are padded to 32-bit words: width 48 needs 6 bytes, stored as 8.
  const int maskStride = ((image.width + 31) / 32) * 4;
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(maskStride), 0);
    for (int x = 0; x < image.width; ++x) {
      // A set bit marks a pixel under half alpha, with the most significant bit for the leftmost
      // pixel.
      if (image.At(x, y).a < 128) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

Bytes Encode(const std::vector<IconImage>& images, unsigned type) {
  if (images.empty()) throw std::invalid_argument("EncodeIco: no image");
  Bytes out;
  PutU16(out, 0);
  PutU16(out, type);  // 1 icon, 2 cursor
  PutU16(out, static_cast<unsigned>(images.size()));
  std::vector<Bytes> bodies;
  for (const IconImage& icon : images) {
    if (icon.image.width <= 0 || icon.image.width > 256 || icon.image.height <= 0 || icon.image.height > 256) {
      throw std::invalid_argument("EncodeIco: size out of range");
    }
    bodies.push_back(IconBitmap(icon.image));
  }
  // The first body starts after the header and all the directory entries: with two images, at 6 +
  // 32 = 38.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image& image = images[i].image;
    // Sizes up to 256 were checked above, and the low byte of 256 is 0, which is how the directory
    // records that width.
    out.push_back(static_cast<std::uint8_t>(image.width & 0xff));  // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(image.height & 0xff));
    out.push_back(0);  // no palette
    out.push_back(0);
    if (type == 2) {
      PutU16(out, static_cast<unsigned>(images[i].hotX));
      PutU16(out, static_cast<unsigned>(images[i].hotY));
    } else {
      PutU16(out, 1);   // planes
      PutU16(out, 32);  // bits per pixel
    }
    PutU32(out, static_cast<std::uint32_t>(bodies[i].size()));
    PutU32(out, offset);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

Bytes EncodeIco(const std::vector<IconImage>& images) { return Encode(images, 1); }
Bytes EncodeCur(const std::vector<IconImage>& images) { return Encode(images, 2); }

}  // namespace skin
