// The DLL's images: each is a top-down 32-bpp DIB section holding
// premultiplied BGRA (the form AlphaBlend with AC_SRC_ALPHA expects). Callers
// see only small integer handles, so a stale or made-up handle finds nothing
// instead of touching freed memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace stbimage {

struct StoredImage {
  HBITMAP bitmap = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Decodes PNG/BMP/GIF/JPEG bytes; false when they are not an image.
[[nodiscard]] bool DecodeToDib(const std::vector<unsigned char>& bytes, StoredImage& out);

// Handle table, safe to call from any thread. Drawing itself is meant for
// one UI thread: a bitmap is selected into one DC at a time, so a second
// thread drawing the same image at once would draw nothing (never crash).
[[nodiscard]] std::int32_t AddImage(const StoredImage& image);  // 0 when full
[[nodiscard]] bool FindImage(std::int32_t handle, StoredImage& out);
[[nodiscard]] bool RemoveImage(std::int32_t handle);
void RemoveAllImages();

}  // namespace stbimage
