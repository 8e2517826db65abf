#pragma once
// Pictures from files (wide paths) and as DIB sections, over the shared
// decoder (zuvo/image_decode.h). A file larger than the limits allow is
// refused before it is read.
#include <windows.h>

#include <string>

#include "zuvo/image_decode.h"

namespace zuvo {

[[nodiscard]] image::DecodeResult ReadPictureFile(const std::wstring& path, const image::DecodeLimits& limits,
                                                  image::Frames frames = image::Frames::kFirst);

// A top-down 32-bpp DIB section holding one frame premultiplied by its alpha
// (the form AlphaBlend with AC_SRC_ALPHA expects); nullptr when it cannot be
// made.
[[nodiscard]] HBITMAP CreatePremultipliedDib(const image::Picture& picture, int frame = 0);

}  // namespace zuvo
