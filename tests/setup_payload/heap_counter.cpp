/*
 * Replaces the global operator new and delete family so every allocation goes through Allocate,
 * which puts the block's size in a header in front of it, adds that size to a running held count
 * and raises the peak. Release reads the size back from the header and subtracts it. ResetHeapPeak
 * sets both base and peak to the bytes held now, so HeapPeakSinceReset gives the highest extra
 * bytes held after that call.
 */
#include "heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace zuvo::setup::testing {
namespace {

std::atomic<std::size_t> gHeld{0};
std::atomic<std::size_t> gPeak{0};
std::atomic<std::size_t> gBase{0};

// Each block carries its size in a header in front of it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* raw = std::malloc(size + kHeader);
  if (!raw) return nullptr;
  *static_cast<std::size_t*>(raw) = size;
  // fetch_add returns the count before this block, so adding size gives the new total.
  const std::size_t held = gHeld.fetch_add(size) + size;
  std::size_t peak = gPeak.load();
  // On failure compare_exchange_weak reloads peak, so the loop ends once this total is stored or a
  // higher one already is.
  while (held > peak && !gPeak.compare_exchange_weak(peak, held)) {
  }
  return static_cast<char*>(raw) + kHeader;
}

void Release(void* p) {
  if (!p) return;
  // Steps back over the header to reach the pointer malloc returned, which free needs.
  void* raw = static_cast<char*>(p) - kHeader;
  gHeld.fetch_sub(*static_cast<std::size_t*>(raw));
  std::free(raw);
}

}  // namespace

void ResetHeapPeak() {
  gBase = gHeld.load();
  gPeak = gHeld.load();
}

std::size_t HeapPeakSinceReset() { return gPeak.load() - gBase.load(); }

}  // namespace zuvo::setup::testing

using zuvo::setup::testing::Allocate;
using zuvo::setup::testing::Release;

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
