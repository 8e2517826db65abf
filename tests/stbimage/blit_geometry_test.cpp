// Copy and stretch geometry of stbimage.dll at the ends of the 32-bit range:
// nothing may wrap round, whatever the caller passes.
#include "components/stbimage/blit_geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace stbimage {
namespace {

// The geometry cases sit at these two bounds, where a sum such as x + w would leave the 32-bit
// range.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// A 100 x 100 visible area at the origin, given as x, y, w, h; right and bottom edges are
// exclusive, so x = 100 is already off it.
constexpr GridRect kScreen{0, 0, 100, 100};
constexpr GridRect kEverything{kMin, kMin, kMax, kMax};  // the negative half of the plane
// Visible area from 0 up to 2^31 - 1 on both axes; its far edge x + w equals kMax exactly, so the
// last usable column is kMax - 1.
constexpr GridRect kPositive{0, 0, kMax, kMax};

// Renders a piece, or its absence, as text so that a mismatch reports both the result and the
// expected value.
std::string Text(const std::optional<GridPiece>& p) {
  if (!p) return "nothing";
  std::ostringstream os;
  os << "{dst " << p->dst.x << "," << p->dst.y << " " << p->dst.w << "x" << p->dst.h << " src " << p->src.x << ","
     << p->src.y << " " << p->src.w << "x" << p->src.h << "}";
  return os.str();
}

// One PlanCopy input: target rectangle, source origin in the 40 x 6 image and visible area; want
// is nullopt when nothing should be drawn.
struct CopyCase {
  const char* name;
  GridRect dst;
  std::int32_t srcX, srcY;
  GridRect visible;
  std::optional<GridPiece> want;  // image: 40 x 6
};

// Makes gtest print only the case name instead of dumping the struct's bytes.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class PlanCopyTest : public testing::TestWithParam<CopyCase> {};

TEST_P(PlanCopyTest, Piece) {
  const CopyCase& c = GetParam();
  // The image size is fixed at 40 x 6 for every copy case.
  const auto got = PlanCopy(c.dst, c.srcX, c.srcY, 40, 6, c.visible);
  EXPECT_TRUE(got == c.want) << "got " << Text(got) << ", want " << Text(c.want);
}

// Worked cases: 12 x 12 from column 34 keeps 40 - 34 = 6 columns and 6 rows; a 4 x 4 target at
// (-2, -1) keeps x 0..2 and y 0..3 of the screen, shifting the source by (2, 1); source x -10 puts
// image column 0 at -5 + 10 = 5; at x = kMax - 1 only one column fits below kMax; source x kMin
// puts column 0 at 2^31, and a target at kMin ends at kMin + 4, both off every visible area.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanCopyTest,
    testing::Values(
        CopyCase{"SourceClippedToTheImage", {2, 1, 12, 12}, 34, 0, kScreen, GridPiece{{2, 1, 6, 6}, {34, 0, 6, 6}}},
        CopyCase{"TargetClippedToWhatIsVisible", {-2, -1, 4, 4}, 0, 0, kScreen, GridPiece{{0, 0, 2, 3}, {2, 1, 2, 3}}},
        CopyCase{"SourceStartFarLeftOfTheImage", {-5, 0, kMax, 4}, -10, 0, kScreen, GridPiece{{5, 0, 40, 4}, {0, 0, 40, 4}}},
        // The image lies 2^31 - 9 to the right of x = 2^31 - 1: far off every
        // 32-bit coordinate. Wrapped round it landed at x = -10.
        CopyCase{"TargetPastTheEndOfTheRange", {kMax, 0, kMax, 4}, -(kMax - 8), 0, kEverything, std::nullopt},
        CopyCase{"TargetAtTheVeryEnd", {kMax - 1, 0, 4, 4}, 0, 0, kPositive, GridPiece{{kMax - 1, 0, 1, 4}, {0, 0, 1, 4}}},
        CopyCase{"SourceAtTheVeryStart", {0, 0, kMax, 4}, kMin, 0, kPositive, std::nullopt},
        CopyCase{"TargetAtTheVeryStart", {kMin, kMin, 4, 4}, 0, 0, kScreen, std::nullopt},
        CopyCase{"EmptyTarget", {0, 0, 0, 4}, 0, 0, kScreen, std::nullopt}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// PlanStretch takes no visible area: only the 4 x 4 image bounds and the 32-bit range limit the
// result.
struct StretchCase {
  const char* name;
  GridRect dst, src;
  std::optional<GridPiece> want;  // image: 4 x 4
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class PlanStretchTest : public testing::TestWithParam<StretchCase> {};

TEST_P(PlanStretchTest, Piece) {
  const StretchCase& c = GetParam();
  const auto got = PlanStretch(c.dst, c.src, 4, 4);
  EXPECT_TRUE(got == c.want) << "got " << Text(got) << ", want " << Text(c.want);
}

// Scale is target width over source width: 100 / 8 = 12.5 per column, so the four source columns
// left of the image leave target x 0..50 empty and the image fills 50..100. With equal huge widths
// the scale is 1, so image column 0 lands at 0 + 2147483000 and the 4-wide piece ends below kMax;
// starting at 1000 it would land at 2147484000, past the range. A source from kMin with width kMax
// ends at -1 and never meets the image.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanStretchTest,
    testing::Values(
        StretchCase{"Whole", {10, 5, 50, 20}, {0, 0, 4, 4}, GridPiece{{10, 5, 50, 20}, {0, 0, 4, 4}}},
        StretchCase{"CutOffShareStaysEmpty", {0, 0, 100, 10}, {-4, 0, 8, 4}, GridPiece{{50, 0, 50, 10}, {0, 0, 4, 4}}},
        StretchCase{"FarEdgePastTheRange", {kMax - 10, 0, kMax, 10}, {0, 0, 4, 4}, std::nullopt},
        StretchCase{"SourceAtTheVeryStart", {0, 0, 10, 10}, {kMin, 0, kMax, 4}, std::nullopt},
        StretchCase{"HugeSourceMappedFar", {0, 0, kMax, 4}, {-2147483000, 0, kMax, 4},
                    GridPiece{{2147483000, 0, 4, 4}, {0, 0, 4, 4}}},
        StretchCase{"HugeSourceMappedPastTheEnd", {1000, 0, kMax, 4}, {-2147483000, 0, kMax, 4}, std::nullopt}),
    [](const testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

// Drawable needs a positive size, overlap with the visible area and a far edge x + w of at most
// kMax: kMax - 5 + 5 is exactly kMax and passes, kMax - 2 + 5 does not.
TEST(BlitGeometry, DrawableNeedsAVisibleTargetWithinTheRange) {
  EXPECT_TRUE(Drawable({10, 10, 5, 5}, kScreen));
  EXPECT_FALSE(Drawable({100, 10, 5, 5}, kScreen));
  EXPECT_FALSE(Drawable({10, 10, 0, 5}, kScreen));
  EXPECT_FALSE(Drawable({kMax - 2, 0, 5, 5}, kPositive)) << "far edge past 2^31 - 1";
  EXPECT_TRUE(Drawable({kMax - 5, 0, 5, 5}, kPositive));
  EXPECT_FALSE(Drawable({kMin, kMin, kMax, kMax}, kScreen)) << "ends at -1: left of the screen";
}

}  // namespace
}  // namespace stbimage
