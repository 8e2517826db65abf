/*
 * Checks NineGridPieces, which splits a target and a source rectangle by left, top, right and
 * bottom borders into pieces, each a target rectangle paired with the source rectangle it is drawn
 * from. Expected pieces come in row order, left to right and then top to bottom, and rows or
 * columns of zero size are left out, so zero borders give fewer than nine pieces. Edge cases cover
 * empty or negative sizes, targets narrower than the borders, borders wider than the source and
 * targets near the end of the 32-bit range. A final loop checks that the pieces cover the target.
 */
#include "components/stbimage/nine_grid.h"

#include <gtest/gtest.h>

namespace stbimage {
namespace {

// Lets EXPECT_EQ print a mismatched piece as its target and source rectangles.
std::ostream& operator<<(std::ostream& os, const GridPiece& p) {
  return os << "{dst " << p.dst.x << "," << p.dst.y << " " << p.dst.w << "x" << p.dst.h << " src " << p.src.x << ","
            << p.src.y << " " << p.src.w << "x" << p.src.h << "}";
}

// Borders are given as left, top, right, bottom, as AllFourBorders shows: {2, 3, 4, 1} gives a
// 2-wide left column and a 1-high bottom row.
struct Case {
  const char* name;
  GridRect dst, src;
  GridBorders borders;
  std::vector<GridPiece> want;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NineGrid : public testing::TestWithParam<Case> {};

TEST_P(NineGrid, Pieces) {
  const Case& c = GetParam();
  const auto got = NineGridPieces(c.dst, c.src, c.borders);
  // The size is asserted first so the element loop never indexes past the shorter vector.
  ASSERT_EQ(got.size(), c.want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.want[i]) << "piece " << i;
}

// In TabCell target and source are both 122 wide, so the middle is copied 1:1 as 122 - 28 = 94
// columns from source x 259; in WideTabCell those 94 columns stretch to 300 - 28 = 272.
// AllFourBorders: middle target 30 - 2 - 4 = 24 by 20 - 3 - 1 = 16 from a 4 by 6 source middle.
// NarrowerThanBorders: 20 pixels split 10 and 10, each squeezed from a full 14-column border.
INSTANTIATE_TEST_SUITE_P(
    Cases, NineGrid,
    testing::Values(
        Case{"NoBorders", {10, 5, 50, 20}, {1, 0, 122, 25}, {0, 0, 0, 0}, {{{10, 5, 50, 20}, {1, 0, 122, 25}}}},
        // The tab strip's call: left and right borders of 14 only.
        Case{"TabCell",
             {-14, 0, 122, 25},
             {245, 0, 122, 25},
             {14, 0, 14, 0},
             {{{-14, 0, 14, 25}, {245, 0, 14, 25}}, {{0, 0, 94, 25}, {259, 0, 94, 25}}, {{94, 0, 14, 25}, {353, 0, 14, 25}}}},
        Case{"WideTabCell",
             {0, 0, 300, 25},
             {1, 0, 122, 25},
             {14, 0, 14, 0},
             {{{0, 0, 14, 25}, {1, 0, 14, 25}}, {{14, 0, 272, 25}, {15, 0, 94, 25}}, {{286, 0, 14, 25}, {109, 0, 14, 25}}}},
        Case{"AllFourBorders",
             {0, 0, 30, 20},
             {0, 0, 10, 10},
             {2, 3, 4, 1},
             {{{0, 0, 2, 3}, {0, 0, 2, 3}},
              {{2, 0, 24, 3}, {2, 0, 4, 3}},
              {{26, 0, 4, 3}, {6, 0, 4, 3}},
              {{0, 3, 2, 16}, {0, 3, 2, 6}},
              {{2, 3, 24, 16}, {2, 3, 4, 6}},
              {{26, 3, 4, 16}, {6, 3, 4, 6}},
              {{0, 19, 2, 1}, {0, 9, 2, 1}},
              {{2, 19, 24, 1}, {2, 9, 4, 1}},
              {{26, 19, 4, 1}, {6, 9, 4, 1}}}},
        Case{"ZeroWidth", {0, 0, 0, 25}, {0, 0, 122, 25}, {14, 0, 14, 0}, {}},
        Case{"NegativeHeight", {0, 0, 40, -3}, {0, 0, 122, 25}, {14, 0, 14, 0}, {}},
        Case{"EmptySource", {0, 0, 40, 25}, {0, 0, 0, 25}, {14, 0, 14, 0}, {}},
        // Narrower than both borders: they share the room, nothing mirrored.
        Case{"NarrowerThanBorders",
             {0, 0, 20, 25},
             {0, 0, 122, 25},
             {14, 0, 14, 0},
             {{{0, 0, 10, 25}, {0, 0, 14, 25}}, {{10, 0, 10, 25}, {108, 0, 14, 25}}}},
        // Borders that leave no middle in the source: the whole source stretches.
        Case{"BordersLargerThanSource",
             {0, 0, 50, 10},
             {0, 0, 20, 10},
             {30, 0, 30, 0},
             {{{0, 0, 50, 10}, {0, 0, 20, 10}}}},
        // Near the end of the coordinate range only the head fits: the body
        // and tail would end past 2^31 - 1 (wrapping, they landed far left).
        Case{"EndOfTheCoordinateRange",
             {2147483647 - 50, 0, 100, 10},
             {0, 0, 40, 10},
             {14, 0, 14, 0},
             {{{2147483647 - 50, 0, 14, 10}, {0, 0, 14, 10}}}},
        Case{"NegativeBordersCountAsZero",
             {0, 0, 50, 10},
             {0, 0, 20, 10},
             {-4, -1, -4, -1},
             {{{0, 0, 50, 10}, {0, 0, 20, 10}}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Whatever the target, pieces tile it exactly: no gaps, no overlaps.
TEST(NineGridCover, PiecesTileTheTarget) {
  // Widths 27, 28 and 29 sit just below, at and above the 28 of the left and right borders, and
  // height 7 is below the 8 of top and bottom, so the shrinking and no-middle cases are reached.
  for (int w : {1, 13, 27, 28, 29, 200}) {
    for (int h : {1, 7, 25}) {
      const auto pieces = NineGridPieces({3, 4, w, h}, {0, 0, 40, 20}, {14, 3, 14, 5});
      // Each piece must have a positive size and lie inside the target, and the areas summed here
      // must equal the target's area.
      long area = 0;
      for (const auto& p : pieces) {
        EXPECT_GT(p.dst.w, 0);
        EXPECT_GT(p.dst.h, 0);
        EXPECT_GE(p.dst.x, 3);
        EXPECT_LE(p.dst.x + p.dst.w, 3 + w);
        EXPECT_GE(p.dst.y, 4);
        EXPECT_LE(p.dst.y + p.dst.h, 4 + h);
        area += static_cast<long>(p.dst.w) * p.dst.h;
      }
      EXPECT_EQ(area, static_cast<long>(w) * h) << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace stbimage
