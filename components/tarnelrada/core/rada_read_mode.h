#pragma once
// Whether the next read of a response waits for its whole size or returns
// what has arrived. A whole read is one call per block, the fastest there
// is, but it is silent until its block is full: on a link that trickles it
// would look stalled although bytes arrive. Reads of what has arrived come
// a few kilobytes at a time (WinINet under Wine holds 8 KB), too slow for a
// fast body. So a response starts with reads of what has arrived and goes
// over to whole reads once the body shows it comes fast.
#include <cstddef>
#include <cstdint>

namespace tarnelrada {

class ReadModeChooser {
 public:
  // Fast: kQuickBytes within kQuickMs. The window holds the count's eight
  // reads of 8 KB even when each costs a few milliseconds on a busy
  // machine. A slow link's piece sent at once may pass for fast: the whole
  // reads then start small (ReadSizer grows them only while they come back
  // full at once), and one that waits long goes back.
  static constexpr std::uint64_t kQuickBytes = 64 * 1024;
  static constexpr std::uint64_t kQuickMs = 20;
  // A whole read that takes longer goes back to reads of what has arrived.
  static constexpr std::uint64_t kSlowReadMs = 200;

  // A new response: reads of what has arrived first.
  void Reset();
  [[nodiscard]] bool WholeReads() const { return wholeReads_; }
  // One read made in the current mode, from startMs to endMs, with its bytes.
  void Record(std::uint64_t startMs, std::uint64_t endMs, std::size_t bytes);

 private:
  bool wholeReads_ = false;
  std::uint64_t quickStartMs_ = 0;  // when the bytes counted in quickBytes_ began
  std::uint64_t quickBytes_ = 0;
};

}  // namespace tarnelrada
