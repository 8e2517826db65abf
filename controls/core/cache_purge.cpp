#include "controls/core/cache_purge.h"

#include <algorithm>

namespace ctl {

namespace {
constexpr std::uint32_t kInitialBuffer = 2048;
constexpr int kMaxGroups = 100000;  // a cache that keeps handing back groups must not hang us
}  // namespace

PurgeResult DeleteCacheEntries(IUrlCache& cache, const std::string& pattern, std::uint32_t keepMask) {
  PurgeResult result;
  // Group phase: best effort. Whatever it meets (Wine's stub returns no group
  // and no error), the entry phase below still runs.
  if (cache.FindFirstGroup()) {
    for (int n = 0; n < kMaxGroups; ++n) {
      if (!cache.DeleteCurrentGroup()) break;
      if (!cache.FindNextGroup()) break;
    }
    cache.CloseGroupEnumeration();
  }

  // "*.*" finds nothing on some caches; no pattern means every entry.
  const std::string effective = (pattern == "*.*") ? std::string() : pattern;
  std::uint32_t size = kInitialBuffer;
  std::uint32_t needed = 0;
  CacheEntry entry;
  bool found = cache.FindFirstEntry(effective, size, entry, needed);
  if (!found && cache.LastError() == kErrorInsufficientBuffer && needed > size) {
    size = needed;
    found = cache.FindFirstEntry(effective, size, entry, needed);
  }
  if (!found) {
    const auto err = cache.LastError();
    result.stoppedEarly = err != kErrorNoMoreItems && err != kErrorFileNotFound && err != 0;
    return result;
  }
  for (;;) {
    if ((entry.type & keepMask) == 0) {
      if (cache.DeleteEntry(entry.sourceUrl)) ++result.deleted;
      else ++result.failed;
    }
    size = std::max(size, kInitialBuffer);
    bool next = cache.FindNextEntry(size, entry, needed);
    if (!next && cache.LastError() == kErrorInsufficientBuffer && needed > size) {
      size = needed;
      next = cache.FindNextEntry(size, entry, needed);
    }
    if (!next) {
      result.stoppedEarly = cache.LastError() != kErrorNoMoreItems;
      break;
    }
  }
  cache.CloseEnumeration();
  return result;
}

}  // namespace ctl
