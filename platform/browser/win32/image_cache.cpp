#include "platform/browser/win32/image_cache.h"

#include "dib.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_PSD
#define STBI_NO_TGA
#define STBI_NO_HDR
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace zuvo::browser {
namespace {

// Bounds for a 32-bit process: one frame at most 16 M pixels (64 MB), and
// only the first frame of very large GIFs.
constexpr int kMaxPixels = 4096 * 4096;
constexpr std::size_t kMaxAnimatedGifBytes = 8u << 20;

// RGBA -> premultiplied BGRA in a top-down DIB section.
HBITMAP MakeBitmap(const unsigned char* rgba, int width, int height) {
  void* bits = nullptr;
  HBITMAP bitmap = CreateTopDownDib32(width, height, &bits);
  if (!bitmap) return nullptr;
  auto* out = static_cast<unsigned char*>(bits);
  for (int i = 0; i < width * height; ++i) {
    unsigned a = rgba[4 * i + 3];
    out[4 * i + 0] = static_cast<unsigned char>(rgba[4 * i + 2] * a / 255);
    out[4 * i + 1] = static_cast<unsigned char>(rgba[4 * i + 1] * a / 255);
    out[4 * i + 2] = static_cast<unsigned char>(rgba[4 * i + 0] * a / 255);
    out[4 * i + 3] = static_cast<unsigned char>(a);
  }
  return bitmap;
}

bool IsGif(const std::string& bytes) { return bytes.size() >= 6 && bytes.compare(0, 4, "GIF8") == 0; }

}  // namespace

std::unique_ptr<DecodedImage> DecodeImage(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return nullptr;
  auto image = std::make_unique<DecodedImage>();
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return nullptr;
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) return nullptr;
  if (IsGif(bytes) && bytes.size() <= kMaxAnimatedGifBytes) {
    int* delays = nullptr;
    int frames = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(data, length, &delays, &width, &height, &frames, &channels, 4);
    if (!pixels) return nullptr;
    for (int f = 0; f < frames; ++f) {
      image->frames.emplace_back(MakeBitmap(pixels + static_cast<std::size_t>(f) * width * height * 4, width, height));
      int delay = delays ? delays[f] : 100;
      image->delaysMs.push_back(delay > 10 ? delay : 100);
    }
    stbi_image_free(delays);
    stbi_image_free(pixels);
  } else {
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return nullptr;
    image->frames.emplace_back(MakeBitmap(pixels, width, height));
    stbi_image_free(pixels);
  }
  if (image->frames.empty() || !image->frames[0]) return nullptr;
  image->width = width;
  image->height = height;
  return image;
}

void DrawImage(HDC dc, const DecodedImage& image, const RECT& dest, int srcX, int srcY, int srcW, int srcH) {
  if (image.frames.empty()) return;
  HBITMAP bitmap = image.frames[image.currentFrame % image.frames.size()].get();
  if (!bitmap || srcW <= 0 || srcH <= 0) return;
  UniqueMemoryDc memory(::CreateCompatibleDC(dc));
  SelectGuard select(memory.get(), bitmap);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, memory.get(), srcX, srcY, srcW,
               srcH, blend);
}

ImageCache::State ImageCache::StateOf(const std::u16string& url) const {
  if (failed_.count(url)) return State::kFailed;
  auto it = entries_.find(url);
  if (it == entries_.end()) return State::kMissing;
  return it->second ? State::kReady : State::kLoading;
}

void ImageCache::Store(const std::u16string& url, std::unique_ptr<DecodedImage> image) {
  if (!image) {
    entries_.erase(url);
    failed_[url] = true;
    return;
  }
  entries_[url] = std::move(image);
}

const DecodedImage* ImageCache::Find(const std::u16string& url) const {
  auto it = entries_.find(url);
  return it == entries_.end() ? nullptr : it->second.get();
}

std::optional<std::pair<int, int>> ImageCache::Size(const std::u16string& url) const {
  const DecodedImage* image = Find(url);
  if (!image) return std::nullopt;
  return std::pair{image->width, image->height};
}

bool ImageCache::Tick(int ms) {
  bool changed = false;
  for (auto& [url, image] : entries_) {
    if (!image || !image->Animated()) continue;
    image->elapsedMs += ms;
    while (image->elapsedMs >= image->delaysMs[image->currentFrame]) {
      image->elapsedMs -= image->delaysMs[image->currentFrame];
      image->currentFrame = (image->currentFrame + 1) % image->frames.size();
      changed = true;
    }
  }
  return changed;
}

bool ImageCache::AnyAnimated() const {
  for (const auto& [url, image] : entries_) {
    if (image && image->Animated()) return true;
  }
  return false;
}

}  // namespace zuvo::browser
