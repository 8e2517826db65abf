#include "components/stbimage/image_store.h"

#include <stb/stb_image.h>

#include <cstring>
#include <memory>

#include "dib.h"

namespace stbimage {
namespace {

// Bounds what one decode may allocate (a corrupt header can claim anything).
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;
constexpr std::int32_t kMaxImages = 4096;

SRWLOCK gLock = SRWLOCK_INIT;
std::vector<StoredImage>* gImages = nullptr;  // slot i holds handle i + 1

struct LockGuard {
  LockGuard() { AcquireSRWLockExclusive(&gLock); }
  ~LockGuard() { ReleaseSRWLockExclusive(&gLock); }
};

struct StbFree {
  void operator()(unsigned char* p) const { stbi_image_free(p); }
};

}  // namespace

bool DecodeToDib(const std::vector<unsigned char>& bytes, StoredImage& out) {
  if (bytes.empty() || bytes.size() > 0x7fffffff) return false;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return false;
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxPixels) return false;
  std::unique_ptr<unsigned char, StbFree> rgba(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4));
  if (!rgba) return false;

  void* bits = nullptr;
  HBITMAP bitmap = zuvo::CreateTopDownDib32(w, h, &bits);  // top-down, like the decoder's rows
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  const unsigned char* src = rgba.get();
  auto* dst = static_cast<unsigned char*>(bits);
  const std::int64_t count = static_cast<std::int64_t>(w) * h;
  for (std::int64_t i = 0; i < count; ++i, src += 4, dst += 4) {
    const unsigned a = src[3];
    // Premultiply with rounding: c * a / 255.
    auto pre = [a](unsigned c) { unsigned t = c * a + 128; return static_cast<unsigned char>((t + (t >> 8)) >> 8); };
    dst[0] = pre(src[2]);
    dst[1] = pre(src[1]);
    dst[2] = pre(src[0]);
    dst[3] = static_cast<unsigned char>(a);
  }
  GdiFlush();
  out.bitmap = bitmap;
  out.width = w;
  out.height = h;
  return true;
}

std::int32_t AddImage(const StoredImage& image) {
  LockGuard lock;
  if (!gImages) gImages = new std::vector<StoredImage>();
  for (std::size_t i = 0; i < gImages->size(); ++i) {
    if (!(*gImages)[i].bitmap) {
      (*gImages)[i] = image;
      return static_cast<std::int32_t>(i + 1);
    }
  }
  if (static_cast<std::int32_t>(gImages->size()) >= kMaxImages) return 0;
  gImages->push_back(image);
  return static_cast<std::int32_t>(gImages->size());
}

bool FindImage(std::int32_t handle, StoredImage& out) {
  LockGuard lock;
  if (!gImages || handle <= 0 || handle > static_cast<std::int32_t>(gImages->size())) return false;
  out = (*gImages)[handle - 1];
  return out.bitmap != nullptr;
}

bool RemoveImage(std::int32_t handle) {
  HBITMAP bitmap = nullptr;
  {
    LockGuard lock;
    if (!gImages || handle <= 0 || handle > static_cast<std::int32_t>(gImages->size())) return false;
    bitmap = (*gImages)[handle - 1].bitmap;
    (*gImages)[handle - 1] = StoredImage{};
  }
  if (!bitmap) return false;
  DeleteObject(bitmap);
  return true;
}

void RemoveAllImages() {
  LockGuard lock;
  if (!gImages) return;
  for (auto& image : *gImages) {
    if (image.bitmap) DeleteObject(image.bitmap);
  }
  delete gImages;
  gImages = nullptr;
}

}  // namespace stbimage
