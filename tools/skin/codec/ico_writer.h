#pragma once

#include <vector>

#include "tools/skin/codec/image.h"

namespace skin {

// An icon (.ico) or cursor (.cur) directory of 32-bpp images, each stored as
// a BMP without file header (height doubled for the XOR+AND pair), with a
// 1-bpp AND mask derived from alpha for systems that ignore alpha.
struct IconImage {
  Image image;     // at most 256 x 256
  int hotX = 0;    // cursors only
  int hotY = 0;
};

[[nodiscard]] Bytes EncodeIco(const std::vector<IconImage>& images);
[[nodiscard]] Bytes EncodeCur(const std::vector<IconImage>& images);

}  // namespace skin
