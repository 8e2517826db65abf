/*
 * Each response starts with reads of what has arrived. Once kQuickBytes arrive within kQuickMs of
 * the first counted read, it switches to whole reads; one slow whole read switches it back.
 */
#include "components/tarnelrada/core/rada_read_mode.h"

namespace tarnelrada {

void ReadModeChooser::Reset() {
  wholeReads_ = false;
  quickBytes_ = 0;
}

void ReadModeChooser::Record(std::uint64_t startMs, std::uint64_t endMs, std::size_t bytes) {
  if (wholeReads_) {
    if (endMs - startMs > kSlowReadMs) Reset();
    return;
  }
  if (quickBytes_ == 0) quickStartMs_ = startMs;
  quickBytes_ += bytes;
  // The window runs from the first counted read's start to this read's end.
  if (endMs - quickStartMs_ > kQuickMs) {
    quickBytes_ = 0;  // too slow: count afresh from the next read
  } else if (quickBytes_ >= kQuickBytes) {
    wholeReads_ = true;
    quickBytes_ = 0;
  }
}

}  // namespace tarnelrada
