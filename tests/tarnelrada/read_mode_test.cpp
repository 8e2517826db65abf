#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/tarnelrada/core/rada_read_mode.h"

namespace tarnelrada {
namespace {

// How a body arrives, as the reads of what has arrived see it: pieces of
// `readsPerPiece` reads, each bringing `bytes` and taking `callMs`, with
// `pauseMs` between pieces. `clockStepMs` rounds every time down to a coarse
// clock's ticks, as GetTickCount on Windows (about 16 ms).
struct Arrival {
  std::string name;
  std::size_t bytes;
  std::uint64_t callMs;
  int readsPerPiece;
  std::uint64_t pauseMs;
  std::uint64_t clockStepMs;
  int expectedWholeAfter;  // reads before whole reads begin; -1: never
};

int ReadsBeforeWholeReads(const Arrival& a, int reads) {
  ReadModeChooser chooser;
  chooser.Reset();
  std::uint64_t now = 1000;
  auto tick = [&](std::uint64_t t) { return a.clockStepMs ? t / a.clockStepMs * a.clockStepMs : t; };
  for (int i = 0; i < reads; ++i) {
    if (chooser.WholeReads()) return i;
    const std::uint64_t end = now + a.callMs;
    chooser.Record(tick(now), tick(end), a.bytes);
    now = end + ((i + 1) % a.readsPerPiece == 0 ? a.pauseMs : 0);
  }
  return chooser.WholeReads() ? reads : -1;
}

TEST(ReadModeChooser, AFastBodyGoesOverToWholeReadsAndASlowOneNever) {
  const std::vector<Arrival> table = {
      // WinINet under Wine hands out 8 KB a call; on a busy machine a call
      // takes a millisecond or more, which the body must not be blamed for.
      {"fast body, 1 ms a call", 8192, 1, 1, 0, 0, 8},
      {"fast body, 2 ms a call", 8192, 2, 1, 0, 0, 8},
      {"fast body on a 16 ms clock", 8192, 1, 1, 0, 16, 8},
      {"fast body in bigger pieces", 32768, 1, 1, 0, 0, 2},
      {"a link at 1 MB/s", 8192, 8, 1, 0, 0, -1},
      {"a trickle of a byte a second", 1, 1000, 1, 0, 0, -1},
      {"48 KB at once every second", 8192, 0, 6, 1000, 0, -1},
      {"fast pieces with pauses between them", 16384, 0, 1, 30, 0, -1},
  };
  for (const Arrival& a : table) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(ReadsBeforeWholeReads(a, 400), a.expectedWholeAfter);
  }
}

TEST(ReadModeChooser, ASlowWholeReadGoesBackAndCountsAfresh) {
  ReadModeChooser chooser;
  chooser.Reset();
  for (std::uint64_t t = 0; t < 8; ++t) chooser.Record(t, t + 1, 8192);
  ASSERT_TRUE(chooser.WholeReads());
  chooser.Record(100, 100 + ReadModeChooser::kSlowReadMs, 1 << 20);  // just not slower
  EXPECT_TRUE(chooser.WholeReads());
  chooser.Record(400, 401 + ReadModeChooser::kSlowReadMs, 1 << 20);
  EXPECT_FALSE(chooser.WholeReads());
  // The bytes of the fast start are not counted again: 56 KB more is not enough.
  for (std::uint64_t t = 700; t < 707; ++t) chooser.Record(t, t + 1, 8192);
  EXPECT_FALSE(chooser.WholeReads());
  chooser.Record(707, 708, 8192);
  EXPECT_TRUE(chooser.WholeReads());
  // A new response starts again with reads of what has arrived.
  chooser.Reset();
  EXPECT_FALSE(chooser.WholeReads());
}

}  // namespace
}  // namespace tarnelrada
