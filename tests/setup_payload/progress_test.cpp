// Progress counts decoded bytes per block and reaches the total exactly.
#include <gtest/gtest.h>

#include "payload_test_support.h"
#include "setup/payload/progress.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;

TEST(Progress, DoneRisesByDecodedBlockSizesAndEndsAtTotal) {
  const Bytes a = testing::MixedBytes(200'000, 1), b = testing::MixedBytes(1000, 2), empty;
  PayloadParts parts;
  parts.files = {{1, a, true}, {2, empty, true}, {3, b, true}};
  PayloadWriterOptions o;
  o.coding = ChunkCoding::Zlib;
  o.blockSize = 65536;
  testing::PayloadImageSet set;
  set.single = WriteMediaBlob(parts, o);
  const PayloadIndex index = testing::ReadIndex(set);

  struct Call {
    std::u16string name;
    std::int64_t total, done;
  };
  std::vector<Call> calls;
  ProgressCounter progress;
  progress.callback = [&](const std::u16string& name, std::int64_t total, std::int64_t done) {
    calls.push_back({name, total, done});
  };
  progress.Reset(static_cast<std::int64_t>(a.size() + b.size()));
  progress.currentName = u"C:\\T\\a.bin";
  EXPECT_EQ(testing::ReadBack(set, index, 1, &progress), a);
  progress.currentName = u"C:\\T\\empty.bin";
  EXPECT_TRUE(testing::ReadBack(set, index, 2, &progress).empty());
  progress.currentName = u"C:\\T\\b.bin";
  EXPECT_EQ(testing::ReadBack(set, index, 3, &progress), b);

  // 200 000 bytes = 3 full blocks + 3392; then one block of 1000.
  const std::int64_t expected[] = {65536, 131072, 196608, 200000, 201000};
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].done, expected[i]);
    EXPECT_EQ(calls[i].total, 201000);
  }
  EXPECT_EQ(calls[3].name, u"C:\\T\\a.bin");
  EXPECT_EQ(calls[4].name, u"C:\\T\\b.bin");
  EXPECT_EQ(progress.done, progress.total);
}

TEST(Progress, WithoutACallbackOnlyCounts) {
  ProgressCounter progress;
  progress.Reset(10);
  progress.Add(4);
  progress.Add(6);
  EXPECT_EQ(progress.done, 10);
  progress.Reset(3);
  EXPECT_EQ(progress.done, 0);
}

// Reports shown: the first, then one per interval, and always the last, even
// when it comes at once. A total of 0 counts as done.
TEST(Progress, ThrottleShowsFirstLastAndOnePerInterval) {
  struct Step {
    std::int64_t total, done;
    std::uint64_t nowMs;
    bool due;
  };
  const Step steps[] = {
      {100, 10, 1000, true},   // first
      {100, 20, 1010, false},  // within the interval
      {100, 30, 1029, false},
      {100, 40, 1030, true},   // interval passed
      {100, 50, 1031, false},
      {100, 100, 1032, true},  // the last report always shows
      {0, 0, 1033, true},
  };
  ProgressThrottle throttle(30);
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.done << "/" << s.total << " at " << s.nowMs);
    EXPECT_EQ(throttle.Due(s.total, s.done, s.nowMs), s.due);
  }
}

}  // namespace
}  // namespace zuvo::setup
