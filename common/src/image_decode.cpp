#include "zuvo/image_decode.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace zuvo::image::testing {
namespace {
thread_local std::size_t gPeakRequest = 0;
}
std::size_t LargestAllocation() { return gPeakRequest; }
void ResetLargestAllocation() { gPeakRequest = 0; }
}  // namespace zuvo::image::testing

namespace {
// stb_image allocates through these, so a test can see what a decode asked for.
void* DecoderMalloc(std::size_t size) {
  if (size > zuvo::image::testing::gPeakRequest) zuvo::image::testing::gPeakRequest = size;
  return std::malloc(size);
}
void* DecoderRealloc(void* p, std::size_t size) {
  if (size > zuvo::image::testing::gPeakRequest) zuvo::image::testing::gPeakRequest = size;
  return std::realloc(p, size);
}
}  // namespace

// The only place stb_image is compiled; static, so no other copy can clash.
#define STBI_MALLOC(size) DecoderMalloc(size)
#define STBI_REALLOC(p, size) DecoderRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace zuvo::image {

void Picture::Free::operator()(std::uint32_t* p) const { stbi_image_free(p); }

class PictureAccess {
 public:
  // Adopts stb's RGBA buffer and turns it into B, G, R, A bytes in place.
  static void Adopt(Picture& picture, stbi_uc* rgba, int frames) {
    const std::size_t count = picture.PixelsPerFrame() * static_cast<std::size_t>(frames);
    for (std::size_t i = 0; i < count; ++i) std::swap(rgba[4 * i], rgba[4 * i + 2]);
    picture.pixels_.reset(reinterpret_cast<std::uint32_t*>(rgba));
    picture.frames_ = frames;
  }
};

namespace {

bool IsGif(std::span<const unsigned char> bytes) {
  return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

// Skips a chain of GIF data sub-blocks (length byte, data, ..., 0) from `at`.
bool SkipSubBlocks(std::span<const unsigned char> bytes, std::size_t& at) {
  while (at < bytes.size()) {
    const std::size_t length = bytes[at++];
    if (length == 0) return true;
    at += length;
  }
  return false;
}

DecodeResult Failed(DecodeStatus status) {
  DecodeResult result;
  result.status = status;
  return result;
}

}  // namespace

int CountGifFrames(std::span<const unsigned char> bytes) {
  // Header (6), logical screen (7, flags at 10), optional global colour table,
  // then blocks: 0x21 extension (label, sub-blocks), 0x2C image (9 bytes,
  // optional local table, LZW size, sub-blocks), 0x3B end.
  if (!IsGif(bytes) || bytes.size() < 13) return 0;
  std::size_t at = 13;
  if (bytes[10] & 0x80) at += 3u << ((bytes[10] & 7) + 1);
  int frames = 0;
  while (at < bytes.size()) {
    const unsigned char kind = bytes[at++];
    if (kind == 0x21) {
      ++at;  // label
      if (!SkipSubBlocks(bytes, at)) break;
    } else if (kind == 0x2C) {
      if (at + 9 > bytes.size()) break;
      const unsigned char flags = bytes[at + 8];
      at += 9;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);
      ++at;  // LZW minimum code size
      ++frames;
      if (!SkipSubBlocks(bytes, at)) break;
    } else {
      break;  // 0x3B or junk
    }
  }
  return frames;
}

DecodeResult DecodePicture(std::span<const unsigned char> bytes, const DecodeLimits& limits, Frames frames) {
  if (bytes.empty()) return Failed(DecodeStatus::kEmpty);
  if (bytes.size() > limits.maxFileBytes || bytes.size() > static_cast<std::size_t>(INT_MAX))
    return Failed(DecodeStatus::kFileTooLarge);
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) || width <= 0 || height <= 0)
    return Failed(DecodeStatus::kNotAnImage);
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  if (pixels > limits.maxPixels) return Failed(DecodeStatus::kTooManyPixels);

  DecodeResult result;
  Picture& picture = result.picture;
  stbi_uc* rgba = nullptr;
  int frameCount = 1;
  const int gifFrames = frames == Frames::kAll && IsGif(bytes) ? CountGifFrames(bytes) : 0;
  if (gifFrames > 1 && gifFrames * pixels <= limits.maxAnimationPixels) {
    int* delays = nullptr;
    rgba = stbi_load_gif_from_memory(bytes.data(), length, &delays, &width, &height, &frameCount, &channels, 4);
    if (rgba && delays) picture.delaysMs.assign(delays, delays + frameCount);
    stbi_image_free(delays);
  } else {
    rgba = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  }
  if (!rgba) {
    const char* why = stbi_failure_reason();
    return Failed(why && std::strcmp(why, "outofmem") == 0 ? DecodeStatus::kOutOfMemory : DecodeStatus::kNotAnImage);
  }
  picture.width = width;
  picture.height = height;
  PictureAccess::Adopt(picture, rgba, frameCount);
  result.status = DecodeStatus::kOk;
  return result;
}

}  // namespace zuvo::image
