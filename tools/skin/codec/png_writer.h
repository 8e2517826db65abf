#pragma once

#include "tools/skin/codec/image.h"

namespace skin {

// 8-bit RGBA PNG (colour type 6), one IDAT, deflate through zlib.
[[nodiscard]] Bytes EncodePng(const Image& image);

}  // namespace skin
