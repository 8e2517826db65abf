// JPEG through stb_image_write (libstb-dev): baseline, fixed quality, no
// metadata, so the same picture always gives the same bytes.
#pragma once

#include "tools/skin/codec/image.h"

namespace skin {

// Alpha is ignored (JPEG has none); quality 1..100.
Bytes EncodeJpeg(const Image& image, int quality = 90);

}  // namespace skin
