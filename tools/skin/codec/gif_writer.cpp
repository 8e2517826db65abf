/*
 * Turns one or more same-sized images into a GIF89a byte stream. EncodeGif checks the sizes, notes
 * whether any pixel is under half alpha, and hands all frames to QuantizeFrames, which builds one
 * shared palette by median cut and maps every pixel to an index. Each frame's indices then go
 * through WriteLzw, which feeds variable-width codes to BitWriter. BitWriter packs those codes low
 * bit first into the format's length-prefixed sub-blocks. When transparency is present, the
 * palette is capped at 255 colours so that the index just past it can mark clear pixels.
 */
#include "tools/skin/codec/gif_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace skin {
namespace {

struct ColourCount {
  std::array<int, 3> c;
  std::uint64_t count;
};

struct Box {
  std::vector<ColourCount> colours;
  int Range(int axis) const {
    int lo = 255, hi = 0;
    for (const auto& cc : colours) {
      lo = std::min(lo, cc.c[axis]);
      hi = std::max(hi, cc.c[axis]);
    }
    return hi - lo;
  }
  std::uint64_t Weight() const {
    std::uint64_t w = 0;
    for (const auto& cc : colours) w += cc.count;
    return w;
  }
};

// Pixel-weighted average colour of the box, rounded to the nearest level. Callers pass only
// non-empty boxes, since total would otherwise be zero.
Rgba Mean(const Box& box) {
  double sum[3] = {0, 0, 0};
  double total = 0;
  for (const auto& cc : box.colours) {
    for (int i = 0; i < 3; ++i) sum[i] += static_cast<double>(cc.c[i]) * cc.count;
    total += static_cast<double>(cc.count);
  }
  auto channel = [&](int i) { return static_cast<std::uint8_t>(std::clamp(sum[i] / total + 0.5, 0.0, 255.0)); };
  return {channel(0), channel(1), channel(2), 255};
}

class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  // Each code enters above the bits still pending, so the first code fills the lowest bits of the
  // first byte. Whole bytes leave as soon as eight bits have gathered.
  void Write(unsigned code, unsigned bits) {
    buffer_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      Push(static_cast<std::uint8_t>(buffer_ & 0xff));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  // Pads the last partial byte with zero bits, writes any short sub-block, then writes the
  // zero-length block that ends the image data. Call it once, after the last Write.
  void Finish() {
    if (count_ > 0) Push(static_cast<std::uint8_t>(buffer_ & 0xff));
    buffer_ = 0;
    count_ = 0;
    FlushBlock();
    out_.push_back(0);  // block terminator
  }

 private:
  void Push(std::uint8_t byte) {
    block_.push_back(byte);
    if (block_.size() == 255) FlushBlock();
  }
  void FlushBlock() {
    if (block_.empty()) return;
    out_.push_back(static_cast<std::uint8_t>(block_.size()));
    out_.insert(out_.end(), block_.begin(), block_.end());
    block_.clear();
  }
  Bytes& out_;
  Bytes block_;
  std::uint32_t buffer_ = 0;
  unsigned count_ = 0;
};

// GIF's variable-width LZW: codes start at 9 bits for 8-bit pixels, grow to
// 12, and a clear code restarts the table when it is full.
void WriteLzw(Bytes& out, const std::vector<std::uint8_t>& pixels) {
  constexpr unsigned kMinCodeSize = 8;
  constexpr unsigned kClear = 1u << kMinCodeSize;
  out.push_back(kMinCodeSize);
  BitWriter bits(out);
  // Maps a prefix code and the next pixel, packed as code << 8 | pixel, to the code for that
  // string. Codes stay at or below 4095, so the key fits in 20 bits.
  std::unordered_map<std::uint32_t, unsigned> table;
  unsigned codeSize = kMinCodeSize + 1;
  // 256 is the clear code and 257 the end code, so the first string added gets code 258.
  unsigned maxCode = kClear + 1;
  bits.Write(kClear, codeSize);
  int current = -1;
  for (std::uint8_t pixel : pixels) {
    if (current < 0) {
      current = pixel;
      continue;
    }
    const std::uint32_t key = (static_cast<std::uint32_t>(current) << 8) | pixel;
    auto found = table.find(key);
    if (found != table.end()) {
      current = static_cast<int>(found->second);
      continue;
    }
    bits.Write(static_cast<unsigned>(current), codeSize);
    table.emplace(key, ++maxCode);
    // When the newly assigned code reaches 1 << codeSize, for example 512, the codes after it are
    // written one bit wider.
    if (maxCode >= (1u << codeSize)) ++codeSize;
    // At 4095 the 12-bit table is full. A clear is sent at the current width, and both encoder and
    // decoder return to 9-bit codes and an empty table.
    if (maxCode == 4095) {
      bits.Write(kClear, codeSize);
      table.clear();
      codeSize = kMinCodeSize + 1;
      maxCode = kClear + 1;
    }
    current = pixel;
  }
  if (current >= 0) bits.Write(static_cast<unsigned>(current), codeSize);
  // After the last string come a clear and then the end code. The end code is written at 9 bits
  // because the clear has just reset the width.
  bits.Write(kClear, codeSize);
  bits.Write(kClear + 1, kMinCodeSize + 1);
  bits.Finish();
}

}  // namespace

Quantized QuantizeFrames(const std::vector<const Image*>& frames, int maxColours) {
  std::unordered_map<std::uint32_t, std::uint64_t> histogram;
  for (const Image* frame : frames) {
    for (const Rgba& p : frame->pixels) {
      // Pixels under half alpha become the transparent index later, so they take no part in
      // choosing colours.
      if (p.a < 128) continue;
      ++histogram[(static_cast<std::uint32_t>(p.r) << 16) | (p.g << 8) | p.b];
    }
  }
  std::vector<Box> boxes(1);
  for (const auto& [rgb, count] : histogram) {
    boxes[0].colours.push_back({{static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff),
                                 static_cast<int>(rgb & 0xff)},
                                count});
  }
  // Split the box whose widest channel range, weighted by its pixel count,
  // is largest, at the pixel median along that channel.
  while (static_cast<int>(boxes.size()) < maxColours) {
    int best = -1;
    double bestScore = 0;
    int bestAxis = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      for (int axis = 0; axis < 3; ++axis) {
        // The score is channel range times the square root of pixel count, so a wide but rare
        // spread can lose to a narrower, heavily used one.
        const double score = static_cast<double>(boxes[i].Range(axis)) * std::sqrt(static_cast<double>(boxes[i].Weight()));
        if (score > bestScore) {
          bestScore = score;
          best = static_cast<int>(i);
          bestAxis = axis;
        }
      }
    }
    // Every box is down to a single colour, so the palette can end up with fewer than maxColours
    // entries.
    if (best < 0) break;
    auto& colours = boxes[best].colours;
    std::sort(colours.begin(), colours.end(),
              [bestAxis](const ColourCount& a, const ColourCount& b) { return a.c[bestAxis] < b.c[bestAxis]; });
    const std::uint64_t half = boxes[best].Weight() / 2;
    std::uint64_t running = 0;
    // Walk the sorted colours until half the box's pixels lie before the cut. For counts 5, 1, 1,
    // 1 the half is 4, and the first colour alone reaches it, so cut is 1.
    std::size_t cut = 1;
    for (; cut < colours.size(); ++cut) {
      running += colours[cut - 1].count;
      if (running >= half) break;
    }
    // Keeps both halves non-empty. For counts 1, 1, 1, 5 the walk ends at 4 and is pulled back to
    // 3.
    cut = std::clamp<std::size_t>(cut, 1, colours.size() - 1);
    Box upper;
    upper.colours.assign(colours.begin() + static_cast<std::ptrdiff_t>(cut), colours.end());
    colours.resize(cut);
    boxes.push_back(std::move(upper));
  }
  Quantized result;
  std::unordered_map<std::uint32_t, std::uint8_t> lookup;
  for (const Box& box : boxes) {
    if (box.colours.empty()) continue;
    result.palette.push_back(Mean(box));
  }
  auto nearest = [&](std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xff), b = static_cast<int>(rgb & 0xff);
    int bestIndex = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < result.palette.size(); ++i) {
      const Rgba& p = result.palette[i];
      // Squared distance weighted 3, 4 and 2 for red, green and blue, so green differences count
      // most; ties keep the lower index.
      const int d = (p.r - r) * (p.r - r) * 3 + (p.g - g) * (p.g - g) * 4 + (p.b - b) * (p.b - b) * 2;
      if (d < bestDistance) {
        bestDistance = d;
        bestIndex = static_cast<int>(i);
      }
    }
    return static_cast<std::uint8_t>(bestIndex);
  };
  for (const auto& [rgb, count] : histogram) lookup.emplace(rgb, nearest(rgb));
  const auto transparentIndex = static_cast<std::uint8_t>(result.palette.size());
  for (const Image* frame : frames) {
    std::vector<std::uint8_t> indices;
    indices.reserve(frame->pixels.size());
    for (const Rgba& p : frame->pixels) {
      indices.push_back(p.a < 128 ? transparentIndex
                                  : lookup[(static_cast<std::uint32_t>(p.r) << 16) | (p.g << 8) | p.b]);
    }
    result.indices.push_back(std::move(indices));
  }
  return result;
}

Bytes EncodeGif(const std::vector<GifFrame>& frames) {
  // The first frame fixes the canvas size, and every other frame must match it.
  if (frames.empty() || frames[0].image.width <= 0 || frames[0].image.height <= 0) {
    throw std::invalid_argument("EncodeGif: no frame");
  }
  const int width = frames[0].image.width, height = frames[0].image.height;
  bool anyTransparent = false;
  std::vector<const Image*> images;
  for (const GifFrame& frame : frames) {
    if (frame.image.width != width || frame.image.height != height) {
      throw std::invalid_argument("EncodeGif: frames differ in size");
    }
    images.push_back(&frame.image);
    for (const Rgba& p : frame.image.pixels) anyTransparent = anyTransparent || p.a < 128;
  }
  // One palette slot is reserved for transparency only when some pixel needs it.
  const Quantized q = QuantizeFrames(images, anyTransparent ? 255 : 256);
  const int transparentIndex = static_cast<int>(q.palette.size());

  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  PutU16(out, static_cast<unsigned>(width));
  PutU16(out, static_cast<unsigned>(height));
  // Global table present, with colour resolution and table size fields both 7: 2^(7+1) = 256
  // entries, which the loop below always writes, filling unused slots with white.
  out.push_back(0xF7);  // global table of 256 entries, 8-bit colour resolution
  out.push_back(anyTransparent ? static_cast<std::uint8_t>(transparentIndex) : 0);
  out.push_back(0);
  for (int i = 0; i < 256; ++i) {
    const Rgba c = i < static_cast<int>(q.palette.size()) ? q.palette[i] : Rgba{255, 255, 255, 255};
    out.insert(out.end(), {c.r, c.g, c.b});
  }
  if (frames.size() > 1) {
    const char* app = "NETSCAPE2.0";
    out.insert(out.end(), {0x21, 0xFF, 11});
    out.insert(out.end(), app, app + 11);
    // A loop count of 0 in the application extension means the animation repeats without end.
    out.insert(out.end(), {3, 1, 0, 0, 0});  // loop for ever
  }
  for (std::size_t f = 0; f < frames.size(); ++f) {
    if (anyTransparent || frames.size() > 1) {
      // Graphic control: restore to background between frames so a
      // transparent animation does not pile up.
      const std::uint8_t disposal = frames.size() > 1 ? 2 : 0;
      // Packed field: the disposal method sits in bits 2-4 and the transparent-colour flag in bit
      // 0.
      out.insert(out.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>((disposal << 2) | (anyTransparent ? 1 : 0))});
      PutU16(out, static_cast<unsigned>(frames[f].delayCentiseconds));
      out.push_back(anyTransparent ? static_cast<std::uint8_t>(transparentIndex) : 0);
      out.push_back(0);
    }
    out.push_back(0x2C);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, static_cast<unsigned>(width));
    PutU16(out, static_cast<unsigned>(height));
    out.push_back(0);  // no local table, not interlaced
    WriteLzw(out, q.indices[f]);
  }
  out.push_back(0x3B);
  return out;
}

}  // namespace skin
