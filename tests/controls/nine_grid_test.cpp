/*
 * Tests NineGridPieces, which splits a source rectangle by four border widths into corner, edge
 * and middle pieces fitted to a target size. Also tests ModifiedStyle, which removes style bits
 * and then adds others.
 */
#include <gtest/gtest.h>

#include "controls/core/nine_grid.h"

namespace ctl {
namespace {

TEST(NineGridPieces, NoBordersIsOneStretch) {
  // With all borders 0 the whole source is stretched once over the 50 x 20 target.
  const auto pieces = NineGridPieces(50, 20, {10, 0, 5, 25}, 0, 0, 0, 0);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], (GridPiece{true, {0, 0, 50, 20}, {10, 0, 5, 25}}));
}

TEST(NineGridPieces, TabCellBordersGiveTwoSidesAndTheMiddle) {
  // A 122 x 25 cell at x 245 drawn 200 wide: sides keep 14 px.
  const auto pieces = NineGridPieces(200, 25, {245, 0, 122, 25}, 14, 0, 14, 0);
  // The right side starts at 200 - 14 = 186 in the target and at 245 + 122 - 14 = 353 in the
  // source; the middle stretches the 94 source pixels between them to 172.
  const std::vector<GridPiece> want = {
      {true, {0, 0, 14, 25}, {245, 0, 14, 25}},
      {true, {186, 0, 14, 25}, {353, 0, 14, 25}},
      {true, {14, 0, 172, 25}, {259, 0, 94, 25}},
  };
  EXPECT_EQ(pieces, want);
}

TEST(NineGridPieces, AllFourBordersGiveNinePiecesInOrder) {
  const auto pieces = NineGridPieces(100, 60, {0, 0, 30, 20}, 4, 3, 5, 6);
  // Corners come first, with the flag false and equal source and target sizes, then the left,
  // right, top and bottom edges and the middle. For example, 95 = 100 - 5, 51 = 60 - 3 - 6 and 21
  // = 30 - 4 - 5.
  const std::vector<GridPiece> want = {
      {false, {0, 0, 4, 3}, {0, 0, 4, 3}},
      {false, {95, 0, 5, 3}, {25, 0, 5, 3}},
      {false, {0, 54, 4, 6}, {0, 14, 4, 6}},
      {false, {95, 54, 5, 6}, {25, 14, 5, 6}},
      {true, {0, 3, 4, 51}, {0, 3, 4, 11}},
      {true, {95, 3, 5, 51}, {25, 3, 5, 11}},
      {true, {4, 0, 91, 3}, {4, 0, 21, 3}},
      {true, {4, 54, 91, 6}, {4, 14, 21, 6}},
      {true, {4, 3, 91, 51}, {4, 3, 21, 11}},
  };
  EXPECT_EQ(pieces, want);
}

TEST(NineGridPieces, EmptyOrNegativeSizesDrawNothing) {
  for (auto [w, h] : {std::pair{0, 25}, std::pair{100, 0}, std::pair{-5, 25}, std::pair{100, -1}}) {
    EXPECT_TRUE(NineGridPieces(w, h, {0, 0, 122, 25}, 14, 0, 14, 0).empty()) << w << "x" << h;
  }
  // A source rectangle of zero width also yields no pieces.
  EXPECT_TRUE(NineGridPieces(10, 10, {0, 0, 0, 25}, 0, 0, 0, 0).empty());
}

TEST(NineGridPieces, NarrowerThanTheBordersHasNoNegativePiece) {
  const auto pieces = NineGridPieces(20, 25, {0, 0, 122, 25}, 14, 0, 14, 0);
  ASSERT_FALSE(pieces.empty());
  for (const auto& p : pieces) {
    EXPECT_GT(p.dst.w, 0);
    EXPECT_GT(p.dst.h, 0);
    EXPECT_GT(p.src.w, 0);
  }
  EXPECT_EQ(pieces.size(), 2u) << "the middle (-8 wide) is left out";
}

TEST(ModifiedStyle, RemovesThenAdds) {
  // 0x00CF0000 without 0xC40000 is 0x000B0000, and adding 0x40000000 gives 0x400B0000; the second
  // call shows that removing bits that are not set changes nothing.
  EXPECT_EQ(ModifiedStyle(0x00CF0000, 0xC40000, 0x40000000), 0x400B0000);
  EXPECT_EQ(ModifiedStyle(0x40000000, 0xC40000, 0x40000000), 0x40000000);
}

}  // namespace
}  // namespace ctl
