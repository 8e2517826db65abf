/*
 * Decodes image bytes into a premultiplied DIB and keeps the bitmaps in a process-wide table
 * guarded by one SRW lock. A handle is its slot index plus one. Removing an image empties its
 * slot, and AddImage reuses empty slots before growing the table up to kMaxImages. The table is
 * created on the first add and deleted by RemoveAllImages, after which handles start again from 1.
 */
#include "components/stbimage/image_store.h"

#include <cstring>
#include <memory>

#include "image_file.h"

namespace stbimage {
namespace {

// Bounds what one decode may allocate (a corrupt header can claim anything).
constexpr zuvo::image::DecodeLimits kLimits{64u << 20, 64LL * 1024 * 1024};
// Once every slot is in use and this count is reached, AddImage answers 0.
constexpr std::int32_t kMaxImages = 4096;

// SRWLOCK_INIT is a static initializer, so the lock needs no setup call before first use.
SRWLOCK gLock = SRWLOCK_INIT;
std::vector<StoredImage>* gImages = nullptr;  // slot i holds handle i + 1

// Every table access, reads included, takes the lock in exclusive mode.
struct LockGuard {
  LockGuard() { AcquireSRWLockExclusive(&gLock); }
  ~LockGuard() { ReleaseSRWLockExclusive(&gLock); }
};

}  // namespace

bool DecodeToDib(const std::vector<unsigned char>& bytes, StoredImage& out) {
  const zuvo::image::DecodeResult decoded = zuvo::image::DecodePicture(bytes, kLimits);
  if (!decoded.ok()) return false;
  // When the DIB cannot be made, out is left unchanged.
  HBITMAP bitmap = zuvo::CreatePremultipliedDib(decoded.picture);
  if (!bitmap) return false;
  out.bitmap = bitmap;
  out.width = decoded.picture.width;
  out.height = decoded.picture.height;
  return true;
}

std::int32_t AddImage(const StoredImage& image) {
  LockGuard lock;
  if (!gImages) gImages = new std::vector<StoredImage>();
  for (std::size_t i = 0; i < gImages->size(); ++i) {
    // The first empty slot is reused, so a handle freed earlier can be handed out again for a new
    // image.
    if (!(*gImages)[i].bitmap) {
      (*gImages)[i] = image;
      return static_cast<std::int32_t>(i + 1);
    }
  }
  // The cap is reached only when no slot is free.
  if (static_cast<std::int32_t>(gImages->size()) >= kMaxImages) return 0;
  gImages->push_back(image);
  return static_cast<std::int32_t>(gImages->size());
}

bool FindImage(std::int32_t handle, StoredImage& out) {
  LockGuard lock;
  if (!gImages || handle <= 0 || handle > static_cast<std::int32_t>(gImages->size())) return false;
  // The entry is copied out, so the caller can use it after the lock is released. An empty slot
  // answers false.
  out = (*gImages)[handle - 1];
  return out.bitmap != nullptr;
}

bool RemoveImage(std::int32_t handle) {
  HBITMAP bitmap = nullptr;
  {
    LockGuard lock;
    if (!gImages || handle <= 0 || handle > static_cast<std::int32_t>(gImages->size())) return false;
    // The bitmap is taken out under the lock but deleted after the lock is released, so the GDI
    // call does not hold the lock.
    bitmap = (*gImages)[handle - 1].bitmap;
    (*gImages)[handle - 1] = StoredImage{};
  }
  // An already emptied slot answers false, so removing a handle twice frees the bitmap only once.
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
