#pragma once

#include "tools/skin/codec/image.h"

namespace skin {

// Windows BMP, BITMAPINFOHEADER, BI_RGB, rows bottom-up padded to 4 bytes.
// 24 bpp drops alpha (callers flatten or key their pictures first).
[[nodiscard]] Bytes EncodeBmp24(const Image& image);
// 32 bpp with premultiplied alpha in the fourth byte, the form AlphaBlend
// with AC_SRC_ALPHA reads from a loaded bitmap.
[[nodiscard]] Bytes EncodeBmp32Premultiplied(const Image& image);

}  // namespace skin
