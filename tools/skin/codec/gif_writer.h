#pragma once

#include <vector>

#include "tools/skin/codec/image.h"

namespace skin {

// GIF89a with one global 256-entry palette (median cut over all frames) and
// LZW-compressed frames. Pixels with alpha below 128 use a transparent index
// when any exist. Several frames make an endlessly looping animation.
struct GifFrame {
  Image image;          // every frame has the size of the first
  int delayCentiseconds = 0;
};

[[nodiscard]] Bytes EncodeGif(const std::vector<GifFrame>& frames);

// The palette step on its own: at most `maxColours` entries and each pixel's
// index. Exposed for tests.
struct Quantized {
  std::vector<Rgba> palette;
  std::vector<std::vector<std::uint8_t>> indices;  // per frame
};
[[nodiscard]] Quantized QuantizeFrames(const std::vector<const Image*>& frames, int maxColours);

}  // namespace skin
