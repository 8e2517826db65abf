#pragma once
// Decoded images of the built-in browser (GIF with its animation frames,
// JPEG, PNG, BMP through the shared decoder) as 32-bit premultiplied DIB
// sections drawn with AlphaBlend.
#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "handles.h"

namespace zuvo::browser {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<UniqueBitmap> frames;
  std::vector<int> delaysMs;  // per frame, animated GIFs only
  std::size_t currentFrame = 0;
  int elapsedMs = 0;
  bool Animated() const { return frames.size() > 1; }
};

// nullptr when the bytes are no picture, or one too large to hold.
std::unique_ptr<DecodedImage> DecodeImage(const std::string& bytes);

// Draws the current frame of `image` (source rect, in image pixels) into dest.
void DrawImage(HDC dc, const DecodedImage& image, const RECT& dest, int srcX, int srcY, int srcW, int srcH);

class ImageCache {
 public:
  enum class State { kMissing, kLoading, kReady, kFailed };
  State StateOf(const std::u16string& url) const;
  void MarkLoading(const std::u16string& url) { entries_[url] = nullptr; }
  void Store(const std::u16string& url, std::unique_ptr<DecodedImage> image);
  const DecodedImage* Find(const std::u16string& url) const;
  std::optional<std::pair<int, int>> Size(const std::u16string& url) const;
  // Advances animations by ms; true when a frame changed.
  bool Tick(int ms);
  bool AnyAnimated() const;

 private:
  std::map<std::u16string, std::unique_ptr<DecodedImage>> entries_;
  std::map<std::u16string, bool> failed_;
};

}  // namespace zuvo::browser
