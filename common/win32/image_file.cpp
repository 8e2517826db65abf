/*
 * Reads a picture file into memory for DecodePicture, and turns one decoded frame into a
 * premultiplied 32-bpp top-down DIB section. The file's size is checked against maxFileBytes
 * before any buffer is allocated.
 */
#include "image_file.h"

#include <vector>

#include "dib.h"
#include "handles.h"

namespace zuvo {

image::DecodeResult ReadPictureFile(const std::wstring& path, const image::DecodeLimits& limits, image::Frames frames) {
  image::DecodeResult failed;
  failed.status = image::DecodeStatus::kCannotRead;
  UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !::GetFileSizeEx(file.get(), &size)) return failed;
  if (static_cast<unsigned long long>(size.QuadPart) > limits.maxFileBytes) {
    failed.status = image::DecodeStatus::kFileTooLarge;
    return failed;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
  std::size_t total = 0;
  // A read that returns no bytes before the expected size is reached (the file shrank) gives
  // kCannotRead rather than a short buffer.
  while (total < bytes.size()) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &got, nullptr) || got == 0)
      return failed;
    total += got;
  }
  return image::DecodePicture(bytes, limits, frames);
}

// Returns null for an empty picture or a frame index outside 0 to FrameCount() - 1; otherwise the
// caller owns the returned bitmap.
HBITMAP CreatePremultipliedDib(const image::Picture& picture, int frame) {
  if (!picture || frame < 0 || frame >= picture.FrameCount()) return nullptr;
  void* bits = nullptr;
  HBITMAP bitmap = CreateTopDownDib32(picture.width, picture.height, &bits);
  if (!bitmap || !bits) {
    if (bitmap) ::DeleteObject(bitmap);
    return nullptr;
  }
  const std::uint32_t* src = picture.Frame(frame);
  auto* dst = static_cast<std::uint32_t*>(bits);
  const std::size_t count = picture.PixelsPerFrame();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = src[i];
    const unsigned a = p >> 24;
    // c * a / 255, rounded.
    auto pre = [a](unsigned c) { unsigned t = c * a + 128; return (t + (t >> 8)) >> 8; };
    // Worked rounding: for c = 128 and a = 128, t = 16512, t + (t >> 8) = 16576, and >> 8 gives
    // 64, the rounded value of 64.25; c = a = 255 stays 255.
    dst[i] = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
  }
  ::GdiFlush();
  return bitmap;
}

}  // namespace zuvo
