#include <gtest/gtest.h>

#include <vector>

#include "components/tarnelrada/core/rada_progress.h"

namespace tarnelrada {
namespace {

TEST(RadaProgress, FractionSpeedAndBytesWithAKnownLength) {
  ProgressMeter m;
  m.Begin(8000, 1000);
  m.Add(3000);
  ProgressSnapshot s = m.Snapshot(1500);  // 3000 bytes in 0.5 s
  EXPECT_FLOAT_EQ(s.fraction, 0.375f);
  EXPECT_EQ(s.speed, 6000);
  EXPECT_EQ(s.bytes, 8000);                // the total, not the count so far
}

TEST(RadaProgress, UnknownLengthGivesZeroFractionAndTheReceivedCount) {
  ProgressMeter m;
  m.Begin(std::nullopt, 0);
  m.Add(5000);
  ProgressSnapshot s = m.Snapshot(2000);
  EXPECT_EQ(s, (ProgressSnapshot{0.0f, 2500, 5000}));
}

TEST(RadaProgress, EdgeCasesStayInRange) {
  ProgressMeter m;
  m.Begin(100, 10);
  m.Add(150);                                // more than promised
  EXPECT_FLOAT_EQ(m.Snapshot(10).fraction, 1.0f);
  EXPECT_EQ(m.Snapshot(10).speed, 150000);   // zero elapsed counts as 1 ms
  ProgressMeter zero;
  zero.Begin(0, 0);
  EXPECT_FLOAT_EQ(zero.Snapshot(5).fraction, 0.0f);
  ProgressMeter huge;
  huge.Begin(5'000'000'000ull, 0);
  huge.Add(4'000'000'000ull);
  EXPECT_EQ(huge.Snapshot(1).bytes, 2147483647);
  EXPECT_EQ(huge.Snapshot(1).speed, 2147483647);
  EXPECT_FLOAT_EQ(huge.Snapshot(1).fraction, 0.8f);
}

TEST(RadaProgress, ReportsAreThrottled) {
  ProgressMeter m;
  m.Begin(1000, 0);
  EXPECT_TRUE(m.NextReport(0));
  EXPECT_FALSE(m.NextReport(0)) << "one report, not one per call";
  EXPECT_FALSE(m.NextReport(50));
  EXPECT_FALSE(m.NextReport(99));
  EXPECT_TRUE(m.NextReport(100));
  EXPECT_FALSE(m.NextReport(150));
  m.Begin(1000, 500);                        // a new transfer reports at once
  EXPECT_TRUE(m.NextReport(510));
}

TEST(RadaProgress, EveryHundredthOfAKnownLengthIsReportedAtOnce) {
  ProgressMeter m;
  m.Begin(1000, 0);
  EXPECT_EQ(m.StepBytes(), 10u);
  EXPECT_TRUE(m.NextReport(0));
  m.Add(9);
  EXPECT_FALSE(m.NextReport(1));
  m.Add(1);
  EXPECT_TRUE(m.NextReport(1)) << "a whole hundredth arrived";
  m.Add(15);
  EXPECT_TRUE(m.NextReport(1));
  m.Add(4);
  EXPECT_FALSE(m.NextReport(2)) << "the next hundredth is at 30";
  m.Begin(std::nullopt, 0);
  EXPECT_EQ(m.StepBytes(), 0u);
  m.Begin(50, 0);
  EXPECT_EQ(m.StepBytes(), 1u) << "tiny files report every byte at most";
}

// One large read passing several hundredths: one report per hundredth, the
// last with everything received, then none until more arrives or time passes.
TEST(RadaProgress, AReadPassingSeveralHundredthsReportsEachOfThem) {
  ProgressMeter m;
  m.Begin(1000, 0);
  ASSERT_TRUE(m.NextReport(0));
  m.Add(35);
  std::vector<float> fractions;
  while (auto r = m.NextReport(40)) {
    fractions.push_back(r->fraction);
    EXPECT_EQ(r->bytes, 1000);
    ASSERT_LT(fractions.size(), 10u);
  }
  EXPECT_EQ(fractions, (std::vector<float>{0.01f, 0.02f, 0.035f}));
  m.Add(4);
  EXPECT_FALSE(m.NextReport(41)) << "the last report counted all 35 bytes";
  m.Add(1);
  auto r = m.NextReport(42);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->fraction, 0.04f);
  // Without a length, a large read still gives a single report.
  m.Begin(std::nullopt, 0);
  ASSERT_TRUE(m.NextReport(0));
  m.Add(1'000'000);
  EXPECT_FALSE(m.NextReport(50));
  r = m.NextReport(100);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->bytes, 1'000'000);
  EXPECT_FALSE(m.NextReport(100));
}

TEST(RadaReadSizer, GrowsOnAFastLinkAndShrinksOnASlowOne) {
  ReadSizer sizer;
  EXPECT_EQ(sizer.Next(), ReadSizer::kStartSize);
  for (int i = 0; i < 10; ++i) sizer.Record(1, sizer.Next());
  EXPECT_EQ(sizer.Next(), ReadSizer::kMaxSize);
  sizer.Record(100, sizer.Next());           // neither fast nor slow: unchanged
  EXPECT_EQ(sizer.Next(), ReadSizer::kMaxSize);
  sizer.Record(400, sizer.Next());
  EXPECT_EQ(sizer.Next(), ReadSizer::kMaxSize / 2);
  for (int i = 0; i < 20; ++i) sizer.Record(1000, 100);
  EXPECT_EQ(sizer.Next(), ReadSizer::kMinSize);
}

// Reads of what had arrived come back at once with a few kilobytes, however
// slow the link: they must not make the next whole read wait for a megabyte.
TEST(RadaReadSizer, ShortReadsDoNotGrowIt) {
  ReadSizer sizer;
  for (int i = 0; i < 10; ++i) sizer.Record(0, 8192);
  EXPECT_EQ(sizer.Next(), ReadSizer::kStartSize);
  sizer.Record(0, ReadSizer::kStartSize);
  EXPECT_EQ(sizer.Next(), 2 * ReadSizer::kStartSize);
}

}  // namespace
}  // namespace tarnelrada
