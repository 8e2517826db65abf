#pragma once
// The product's one picture decoder (BMP, GIF, JPEG, PNG over stb_image):
// the client, the built-in browser and "stbimage.dll" decode with it, and
// Setup's pictures are meant to as well. It reads the picture's size from
// its header first and refuses a picture whose pixels exceed the caller's
// cap before anything is decoded: a small file can claim 11500 x 11500
// pixels, and decoding that would block the window and strain a 32-bit
// process. Portable; common/win32/image_file.h adds files and DIB sections.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zuvo::image {

enum class DecodeStatus {
  kOk,
  kEmpty,          // no bytes
  kFileTooLarge,   // more bytes than maxFileBytes
  kTooManyPixels,  // the header claims more than maxPixels: refused undecoded
  kNotAnImage,     // no picture stb_image reads, or a damaged one
  kOutOfMemory,
  kCannotRead,     // the file could not be opened or read (image_file.h)
};

struct DecodeLimits {
  std::size_t maxFileBytes = 64u << 20;
  std::int64_t maxPixels = 4096 * 4096;  // width x height of one frame
  // An animated GIF keeps all its frames only while frames x width x height
  // stays within this; otherwise (and for 0) only its first frame is kept.
  std::int64_t maxAnimationPixels = 0;
};

// Pixels as 32-bit values 0xAARRGGBB (bytes B, G, R, A in memory, as a 32-bpp
// DIB holds them), straight alpha, top row first; frames one after another.
class Picture {
 public:
  int width = 0, height = 0;
  std::vector<int> delaysMs;  // per frame, animated GIFs only

  int FrameCount() const { return frames_; }
  std::size_t PixelsPerFrame() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  const std::uint32_t* Frame(int index) const { return pixels_.get() + PixelsPerFrame() * static_cast<std::size_t>(index); }
  explicit operator bool() const { return pixels_ && frames_ > 0; }

 private:
  friend class PictureAccess;
  struct Free {
    void operator()(std::uint32_t* p) const;
  };
  std::unique_ptr<std::uint32_t, Free> pixels_;
  int frames_ = 0;
};

struct DecodeResult {
  DecodeStatus status = DecodeStatus::kNotAnImage;
  Picture picture;  // set only for kOk
  bool ok() const { return status == DecodeStatus::kOk; }
};

enum class Frames { kFirst, kAll };

[[nodiscard]] DecodeResult DecodePicture(std::span<const unsigned char> bytes, const DecodeLimits& limits,
                                         Frames frames = Frames::kFirst);

// Number of frames (image descriptors) of a GIF, read from its block
// structure without decoding; 0 for bytes that are no GIF.
[[nodiscard]] int CountGifFrames(std::span<const unsigned char> bytes);

// Test seam: the largest single allocation the decoder asked for on this
// thread since the last reset.
namespace testing {
[[nodiscard]] std::size_t LargestAllocation();
void ResetLargestAllocation();
}  // namespace testing

}  // namespace zuvo::image
