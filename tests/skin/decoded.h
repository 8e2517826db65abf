// Decoding helpers for the skin tests: stb_image for the pictures, and a
// small reader of ICO/CUR directories (stb_image reads neither).
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tools/skin/codec/image.h"

namespace skintest {

using skin::Bytes;
using skin::Image;
using skin::Rgba;

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::uint32_t U16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
inline std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// Decodes any picture stb_image knows into RGBA (the first frame of a GIF).
inline bool Decode(const Bytes& bytes, Image& out) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4), stbi_image_free);
  if (!data) return false;
  out = Image(w, h);
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = data.get() + i * 4;
    out.pixels[i] = {p[0], p[1], p[2], p[3]};
  }
  return true;
}

// Frames of a GIF; 0 when it does not decode.
inline int GifFrames(const Bytes& bytes, int& w, int& h) {
  int* delays = nullptr;
  int frames = 0, n = 0;
  unsigned char* data = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays, &w, &h,
                                                  &frames, &n, 4);
  if (!data) return 0;
  stbi_image_free(data);
  stbi_image_free(delays);
  return frames;
}

struct IconEntry {
  int width, height, hotX, hotY;
  std::uint32_t size, offset;
  int dibWidth, dibHeight, bitCount;
};

// Reads an ICO (type 1) or CUR (type 2) directory; false when malformed.
inline bool ReadIconDirectory(const Bytes& b, int& type, std::vector<IconEntry>& entries) {
  if (b.size() < 6 || U16(b, 0) != 0) return false;
  type = static_cast<int>(U16(b, 2));
  const std::uint32_t count = U16(b, 4);
  if (b.size() < 6 + 16 * count) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * i;
    IconEntry e{b[at] ? b[at] : 256, b[at + 1] ? b[at + 1] : 256, static_cast<int>(U16(b, at + 4)),
                static_cast<int>(U16(b, at + 6)), U32(b, at + 8), U32(b, at + 12), 0, 0, 0};
    if (e.offset + 40 > b.size() || e.offset + e.size > b.size() || U32(b, e.offset) != 40) return false;
    e.dibWidth = static_cast<int>(U32(b, e.offset + 4));
    e.dibHeight = static_cast<int>(U32(b, e.offset + 8));
    e.bitCount = static_cast<int>(U16(b, e.offset + 14));
    entries.push_back(e);
  }
  return true;
}

}  // namespace skintest
