/*
 * Checks the rectangle lists that cut a frame bitmap into tiles: BarPieces for a title bar,
 * PrintformPieces for borders and corners, and NominPiece for one area. It also covers
 * ClipToSource trimming a piece to the bitmap, decimal colour text parsing, and FrameProperties
 * reading from and writing to a PropertyBag. Expected pieces are compared as whole six-value
 * FramePiece records.
 */
#include <gtest/gtest.h>

#include "controls/core/frame_pieces.h"

namespace ctl {
namespace {

TEST(BarPieces, ElevenMiddleTilesThenTheTwoEnds) {
  // For 3000 by 3600 the 11 middle tiles step their fifth value by 300. The right end's 2600 and
  // 2000 are 3600 and 3000, each minus its 1000 width.
  const auto pieces = BarPieces(3000, 3600);
  ASSERT_EQ(pieces.size(), 13u);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(pieces[i - 1], (FramePiece{300, 0, 300, 545, i * 300, 0}));
  EXPECT_EQ(pieces[11], (FramePiece{0, 0, 545, 545, 0, 0}));
  EXPECT_EQ(pieces[12], (FramePiece{2600, 0, 1000, 545, 2000, 0}));
  // Even at 299 one middle tile is still produced, so the count is 1 + 2.
  EXPECT_EQ(BarPieces(299, 3600).size(), 3u) << "one middle tile";
}

TEST(PrintformPieces, BottomLeftRightThenCorners) {
  const auto p = PrintformPieces(600, 300, 3600, 1800);
  ASSERT_EQ(p.size(), 3u + 2u + 2u + 2u);
  // 1740 is 1800 - 60 and 240 is 300 - 60, so bottom pieces sit 60 from the lower edge of both
  // sizes.
  EXPECT_EQ(p[0], (FramePiece{300, 1740, 300, 500, 300, 240}));
  EXPECT_EQ(p[3], (FramePiece{0, 800, 60, 500, 0, 300}));
  EXPECT_EQ(p[5], (FramePiece{3540, 800, 300, 500, 540, 300}));
  EXPECT_EQ(p[7], (FramePiece{0, 1740, 545, 60, 0, 240}));
  EXPECT_EQ(p[8], (FramePiece{3100, 1740, 500, 60, 100, 240}));
  // Clipped to the bitmap, the right and bottom edges are 60 twips.
  EXPECT_EQ(ClipToSource(p[5], 3600, 1800), (FramePiece{3540, 800, 60, 500, 540, 300}));
  EXPECT_EQ(ClipToSource(p[0], 3600, 1800), (FramePiece{300, 1740, 300, 60, 300, 240}));
  // A piece whose first value lies past the 3600 width has nothing left and clips to nullopt.
  EXPECT_EQ(ClipToSource({4000, 0, 10, 10, 0, 0}, 3600, 1800), std::nullopt);
}

TEST(NominPiece, CoversTheMinimiseArea) { EXPECT_EQ(NominPiece(3000, 3600), (FramePiece{2400, 0, 400, 545, 2170, 0})); }

TEST(ColorText, ParsesDecimalOnly) {
  EXPECT_EQ(ParseColorText(u"255"), 255u);
  EXPECT_EQ(ParseColorText(u"14346732"), 14346732u);
  EXPECT_EQ(ParseColorText(u"abc"), std::nullopt);
  EXPECT_EQ(ParseColorText(u""), std::nullopt);
  EXPECT_EQ(ParseColorText(u"12a"), std::nullopt);
  EXPECT_EQ(ColorText(255), u"255");
  // 14346732 is RGB(236, 233, 218), red in the low byte.
  EXPECT_EQ(kDefaultFrameColor & 0xFF, 236u);
  EXPECT_EQ((kDefaultFrameColor >> 8) & 0xFF, 233u);
  EXPECT_EQ((kDefaultFrameColor >> 16) & 0xFF, 218u);
}

// An unparsable BackColor leaves the default text in place, and frmHwnd is never asked for, so
// ReadKeys lists only two keys; Write still emits frmHwnd as 0.
TEST(FrameProperties, BadColourKeepsTheOldOneAndNoHandleIsRead) {
  FrameProperties p;
  PropertyBag in{{"BackColor", std::u16string(u"abc")}, {"Caption", std::u16string(u"游戏")}, {"frmHwnd", 1234}};
  p.Read(in);
  EXPECT_EQ(p.backColor, u"14346732");
  EXPECT_EQ(p.caption, u"游戏");
  EXPECT_EQ(in.ReadKeys(), (std::vector<std::string>{"BackColor", "Caption"}));
  PropertyBag out;
  p.Write(out);
  EXPECT_EQ(std::get<std::int32_t>(*out.Get("frmHwnd")), 0);
}

}  // namespace
}  // namespace ctl
