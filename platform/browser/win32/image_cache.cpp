/*
 * Turns encoded picture bytes into 32-bit premultiplied bitmaps, draws their current frame with
 * AlphaBlend, and keeps them per URL with a load state and animation timing. DecodeImage decodes
 * every frame under the animation limits when the file is within the animation file cap, else only
 * the first frame under the still-image limits. ImageCache holds each URL as missing, loading (a
 * null entry from MarkLoading), ready, or failed. Tick moves animated images forward through their
 * frames.
 */
#include "platform/browser/win32/image_cache.h"

#include "image_file.h"

namespace zuvo::browser {
namespace {

// Bounds for a 32-bit process: one frame at most 16 M pixels (64 MB); a GIF
// keeps its animation only up to 8 MB of file and 64 M pixels over all its
// frames, else its first frame.
constexpr image::DecodeLimits kImageLimits{64u << 20, 4096 * 4096};
constexpr image::DecodeLimits kAnimationLimits{8u << 20, 4096 * 4096, 64LL << 20};

}  // namespace

std::unique_ptr<DecodedImage> DecodeImage(const std::string& bytes) {
  const std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Example: a 5 MB GIF is decoded with all frames; a 9 MB one only for its first frame.
  const bool animate = bytes.size() <= kAnimationLimits.maxFileBytes;
  image::DecodeResult decoded =
      image::DecodePicture(data, animate ? kAnimationLimits : kImageLimits, animate ? image::Frames::kAll : image::Frames::kFirst);
  if (!decoded.ok()) return nullptr;
  const image::Picture& picture = decoded.picture;
  auto result = std::make_unique<DecodedImage>();
  // Any frame that cannot become a bitmap rejects the whole picture.
  for (int f = 0; f < picture.FrameCount(); ++f) {
    result->frames.emplace_back(CreatePremultipliedDib(picture, f));
    if (!result->frames.back()) return nullptr;
    if (picture.FrameCount() > 1) {
      // Frames without a decoded delay, or with 10 ms or less, get 100 ms, so every animated frame
      // waits over 10 ms.
      const int delay = f < static_cast<int>(picture.delaysMs.size()) ? picture.delaysMs[f] : 100;
      result->delaysMs.push_back(delay > 10 ? delay : 100);
    }
  }
  result->width = picture.width;
  result->height = picture.height;
  return result;
}

void DrawImage(HDC dc, const DecodedImage& image, const RECT& dest, int srcX, int srcY, int srcW, int srcH) {
  if (image.frames.empty()) return;
  // The modulo keeps the index in range for any currentFrame value.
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
  // A failed decode drops the loading marker and records the URL as failed, which StateOf checks
  // first.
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
    // Example: delays 100 and 50, elapsed 0, Tick(180): frame 0 → 1 leaves 80, frame 1 → 0 leaves
    // 30, two steps.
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
