/*
 * Builds a PNG in memory in three chunks after the signature: IHDR for 8-bit RGBA, one IDAT with
 * every row Sub-filtered and deflated by zlib at level 9, and an empty IEND. PutChunk frames each
 * chunk with its big-endian length and a CRC-32 over type and data.
 */
#include "tools/skin/codec/png_writer.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace skin {
namespace {

// Writes the most significant byte first, as PNG lengths, CRCs and IHDR sizes need; 0x01020304
// gives 01 02 03 04.
void PutBigU32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// type must point at four characters; a string literal such as "IHDR" qualifies, and its
// terminator is not copied.
void PutChunk(Bytes& out, const char type[4], const Bytes& data) {
  PutBigU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length field, so it starts at typeAt.
  const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  PutBigU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

Bytes EncodePng(const Image& image) {
  if (image.width <= 0 || image.height <= 0) throw std::invalid_argument("EncodePng: empty image");
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  PutBigU32(header, static_cast<std::uint32_t>(image.width));
  PutBigU32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, filter set 0, no interlace
  PutChunk(out, "IHDR", header);

  // Each row: filter type 1 (Sub), which suits gradients and flat areas.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  Bytes raw;
  raw.reserve((stride + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(1);
    // Reads the row straight from the Rgba vector, which the static_assert in image.h keeps packed
    // as r, g, b, a.
    const auto* row = reinterpret_cast<const std::uint8_t*>(&image.pixels[static_cast<std::size_t>(y) * image.width]);
    // Each byte minus the same channel of the pixel to its left, modulo 256; the first pixel is
    // stored unchanged. Red 210 beside red 200 stores 10.
    for (std::size_t i = 0; i < stride; ++i) raw.push_back(static_cast<std::uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0)));
  }
  // compressBound gives the worst-case size, so compress2 cannot run short of room; it then sets
  // packedSize to the real length.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    throw std::runtime_error("EncodePng: deflate failed");
  }
  packed.resize(packedSize);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace skin
