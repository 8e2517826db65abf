/*
 * Checks the tab geometry helpers. ComputeTabWidth shares the free strip width among the unlocked
 * tabs, and PlaceTabs turns that width into left edges and widths. HitTest maps a strip point to a
 * tab, a margin or a close mark, and the caption helpers size and place each tab's text. Several
 * tests feed PlaceTabs output into HitTest or BuildTabPaintList, so a layout change also shows up
 * in their expectations. The first and second looks differ in start offset, gaps, width cap and
 * close mark position, so most checks are made against both.
 */
#include <gtest/gtest.h>

#include "controls/core/tab_layout.h"
#include "fakes.h"

namespace ctl::test {
namespace {

TEST(ComputeTabWidth, Table) {
  const TabLook first = MakeTabLook(0, kClientVariant);
  const TabLook second = MakeTabLook(1, kClientVariant);
  // Each case gives the strip width, the left and right margins, the tab count n and the locked
  // count k. The first look takes 14, plus 108 for each locked tab, off the rest before dividing,
  // e.g. (40+14+108+100 − 40 − 14 − 108) / 1 = 100.
  struct Case { const char* name; std::int32_t strip, left, right, n, k; const TabLook* look; std::int32_t want; };
  // Quotients round half to even and are capped at 108 for the first look. The second look takes
  // off 5 per tab instead of 14 and caps at 124, so 250/2 = 125 becomes 124 and an all-locked
  // strip answers 124.
  const std::vector<Case> cases = {
      {"exact fit", 40 + 14 + 300, 40, 0, 3, 0, &first, 100},
      {"half goes to even (down)", 40 + 14 + 5, 40, 0, 2, 0, &first, 2},     // 2.5 -> 2
      {"half goes to even (up)", 40 + 14 + 7, 40, 0, 2, 0, &first, 4},       // 3.5 -> 4
      {"108 exactly is kept", 40 + 14 + 216, 40, 0, 2, 0, &first, 108},
      {"109 capped to 108", 40 + 14 + 218, 40, 0, 2, 0, &first, 108},
      {"all locked", 300, 40, 0, 2, 2, &first, 108},
      {"locked tabs take their width first", 40 + 14 + 108 + 100, 40, 0, 2, 1, &first, 100},
      {"many tabs go to zero or less", 100, 40, 0, 10, 0, &first, 5},   // 46/10 -> 5
      {"negative", 40, 40, 0, 3, 0, &first, -5},                          // -14/3 -> -5
      {"second look reserves 5 per tab", 40 + 15 + 300, 40, 0, 3, 0, &second, 100},
      {"second look cap 125 -> 124", 40 + 10 + 250, 40, 0, 2, 0, &second, 124},
      {"second look all locked", 10, 0, 0, 1, 1, &second, 124},
      {"right margin counts", 40 + 14 + 300 + 30, 40, 30, 3, 0, &first, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeTabWidth(c.strip, c.left, c.right, c.n, c.k, *c.look), c.want) << c.name;
  }
}

// Builds a list of new tab items, one per flag, each locked or not as its flag says.
TabList MakeTabs(std::initializer_list<bool> locked) {
  TabList list;
  for (bool l : locked) {
    auto item = std::make_shared<CTabItem>();
    item->SetLockSize(l);
    list.push_back(item);
  }
  return list;
}

TEST(PlaceTabs, FirstLookStartsAt14WithoutGapsAndLockedKeepStandardWidth) {
  auto tabs = MakeTabs({false, true, false});
  // Unlocked tabs take the given 90 and locked ones the standard 108, laid edge to edge from 14:
  // 14, 14+90 = 104, 104+108 = 212.
  PlaceTabs(tabs, 90, MakeTabLook(0, kClientVariant));
  EXPECT_EQ(tabs[0]->Left(), 14);
  EXPECT_EQ(tabs[0]->Width(), 90);
  EXPECT_EQ(tabs[1]->Left(), 104);
  EXPECT_EQ(tabs[1]->Width(), 108);
  EXPECT_EQ(tabs[2]->Left(), 212);
}

TEST(PlaceTabs, SecondLookStartsAt0With5PixelGaps) {
  auto tabs = MakeTabs({false, true});
  // Tab 0 starts at 0 and is 90 wide, then a 5-pixel gap puts tab 1 at 95, and its locked width is
  // this look's 124.
  PlaceTabs(tabs, 90, MakeTabLook(2, kClientVariant));
  EXPECT_EQ(tabs[0]->Left(), 0);
  EXPECT_EQ(tabs[1]->Left(), 95);
  EXPECT_EQ(tabs[1]->Width(), 124);
}

struct HitCase {
  const char* name;
  std::int32_t x, y;
  HitResult want;
};

TEST(HitTest, FirstLook) {
  // Strip 400 wide, margins 40 / 20; tabs of 100 at 14, 114, 214 (area x).
  auto tabs = MakeTabs({false, false, false});
  const TabLook look = MakeTabLook(0, kClientVariant);
  PlaceTabs(tabs, 100, look);
  tabs[2]->SetHideButton(true);
  // StripMetrics is width, left margin, right margin. Points below 40 are the left margin and
  // points past 380 the right margin; the rest are shifted by 40 into area x before they are
  // matched to tabs.
  const StripMetrics strip{400, 40, 20};
  // A tab's right edge pixel belongs to it (area x 114 answers tab 0, 115 answers tab 1). Its
  // close mark covers x from R−24 to R−12 and y from 6 to 18, where R is that right edge. Tab 2's
  // hidden button turns the same corner into a plain tab hit.
  const std::vector<HitCase> cases = {
      {"x -1", -1, 5, {kHitOutside, false}},
      {"x past the strip", 401, 5, {kHitOutside, false}},
      {"y 26", 100, 26, {kHitOutside, false}},
      {"y 25 still inside", 100, 25, {0, false}},
      {"left margin", 39, 5, {kHitMargin, false}},
      {"right margin", 381, 5, {kHitMargin, false}},
      {"rx 14 -> tab 0", 54, 5, {0, false}},
      {"rx 0 -> tab 0", 40, 5, {0, false}},
      {"shared pixel -> left tab", 40 + 114, 5, {0, false}},
      {"next pixel -> right tab", 40 + 115, 5, {1, false}},
      {"close corner R-24,6", 40 + 114 - 24, 6, {0, true}},
      {"close corner R-12,18", 40 + 114 - 12, 18, {0, true}},
      {"just outside close R-11", 40 + 114 - 11, 18, {0, false}},
      {"below close y 19", 40 + 114 - 12, 19, {0, false}},
      {"hidden button", 40 + 314 - 20, 10, {2, false}},
      {"past the last tab", 40 + 320, 5, {kHitNone, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTest(c.x, c.y, strip, tabs, look), c.want) << c.name;
  // With no tabs, a point inside the strip answers kHitNone rather than kHitOutside.
  EXPECT_EQ(HitTest(100, 5, strip, {}, look), (HitResult{kHitNone, false})) << "empty list";
}

TEST(HitTest, SecondLookAndPlayerKeepTheLimit25) {
  // For both library variants the second look answers outside from y 26, although its stripHeight
  // is 28 or 32. Its close mark spans R−20 to R−8 and y 7 to 19, and a point in the 5-pixel gap
  // between tabs hits nothing.
  for (LibraryVariant variant : {kClientVariant, kPlayerVariant}) {
    auto tabs = MakeTabs({false, false});
    const TabLook look = MakeTabLook(1, variant);
    PlaceTabs(tabs, 100, look);  // 0..100, 105..205
    const StripMetrics strip{400, 40, 0};
    const std::vector<HitCase> cases = {
        {"y 26 outside", 60, 26, {kHitOutside, false}},
        {"y 27 outside", 60, 27, {kHitOutside, false}},
        {"rx 14 -> tab 0", 54, 3, {0, false}},
        {"in the gap", 40 + 102, 3, {kHitNone, false}},
        {"close corner R-20,7", 40 + 100 - 20, 7, {0, true}},
        {"close corner R-8,19", 40 + 100 - 8, 19, {0, true}},
        {"close of tab 1", 40 + 205 - 8, 7, {1, true}},
        {"below close", 40 + 100 - 8, 20, {0, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTest(c.x, c.y, strip, tabs, look), c.want) << c.name;
  }
}

TEST(HitTest, TheFirst14PixelsAnswerTab0EvenInAGap) {
  // With 8-wide tabs at 0 and 13, area x up to 14 still answers tab 0 even inside the gap, 15
  // lands in tab 1, and 22 is past the last tab.
  auto tabs = MakeTabs({false, false});
  const TabLook look = MakeTabLook(1, kClientVariant);
  PlaceTabs(tabs, 8, look);  // 0..8, gap, 13..21
  const StripMetrics strip{400, 40, 0};
  EXPECT_EQ(HitTest(40 + 11, 5, strip, tabs, look), (HitResult{0, false})) << "in the gap, within 14";
  EXPECT_EQ(HitTest(40 + 14, 5, strip, tabs, look), (HitResult{0, false})) << "14 itself";
  EXPECT_EQ(HitTest(40 + 15, 5, strip, tabs, look), (HitResult{1, false}));
  EXPECT_EQ(HitTest(40 + 22, 5, strip, tabs, look), (HitResult{kHitNone, false}));
}

TEST(TabLook, CaptionBoxes) {
  const TabLook first = MakeTabLook(0, kClientVariant);
  const TabLook firstPlayer = MakeTabLook(0, kPlayerVariant);
  const TabLook second = MakeTabLook(1, kClientVariant);
  // Boxes read as left, top, width, height. In these first-look cases switching either flag adds
  // 12 to the caption width (62, 74, 86), and the player variant gives 74 where the client gives
  // 86.
  EXPECT_EQ(first.CaptionBox(14, 100, true, false), (Box{14, 0, 62, 25}));
  EXPECT_EQ(first.CaptionBox(14, 100, true, true), (Box{14, 0, 74, 25}));
  EXPECT_EQ(first.CaptionBox(14, 100, false, true), (Box{14, 0, 86, 25}));
  EXPECT_EQ(firstPlayer.CaptionBox(14, 100, false, true), (Box{14, 0, 74, 25}));
  EXPECT_EQ(second.CaptionBox(10, 100, true, true), (Box{14, 0, 72, 26}));
  EXPECT_EQ(second.CaptionBox(10, 100, false, false), (Box{14, 0, 92, 26}));
  // TabRect widens the first look's cell 14 pixels to the left, starting at 0. The second look's
  // cell starts at the tab's own left and is one pixel taller.
  EXPECT_EQ(first.TabRect(14, 100), (Box{0, 0, 114, 25}));
  EXPECT_EQ(second.TabRect(14, 100), (Box{14, 0, 100, 26}));
  EXPECT_EQ(MakeTabLook(1, kPlayerVariant).stripHeight, 32);
  EXPECT_EQ(second.stripHeight, 28);
}

TEST(PlaceCaption, FitsCentredElseEllipsisShiftedHalfEven) {
  const Box box{10, 0, 60, 25};
  // A text width up to the box width is centred in the box unchanged. A wider text gets an end
  // ellipsis, and its top moves to half of the box height minus the text height, rounded half to
  // even: (25−13)/2 = 6, (25−14)/2 = 5.5 → 6, (25−16)/2 = 4.5 → 4.
  EXPECT_EQ(PlaceCaption(box, 60, 13), (CaptionPlacement{box, kDtCentered}));
  EXPECT_EQ(PlaceCaption(box, 61, 13), (CaptionPlacement{{10, 6, 60, 25}, kDtEndEllipsis}));  // 6 exactly
  EXPECT_EQ(PlaceCaption(box, 61, 14), (CaptionPlacement{{10, 6, 60, 25}, kDtEndEllipsis}));  // 5.5 -> 6
  EXPECT_EQ(PlaceCaption(box, 61, 16), (CaptionPlacement{{10, 4, 60, 25}, kDtEndEllipsis}));  // 4.5 -> 4
}

TEST(TabLook, CaptionRoomReachesTheCloseMarkOnlyWhereTheBoxStopsShort) {
  const TabLook first = MakeTabLook(0, kClientVariant);
  const TabLook second = MakeTabLook(1, kClientVariant);
  // A tab squeezed to 48 pixels: its box is 10 wide, its close mark 24 in.
  EXPECT_EQ(first.CaptionRoom(338, 48, true, false), (Box{338, 0, 22, 25}));
  EXPECT_EQ(first.CaptionRoom(338, 48, true, true), first.CaptionBox(338, 48, true, true));
  EXPECT_EQ(first.CaptionRoom(338, 48, false, false), first.CaptionBox(338, 48, false, false));
  EXPECT_EQ(second.CaptionRoom(10, 100, true, false), second.CaptionBox(10, 100, true, false));
}

TEST(FitCaptionBox, ASqueezedCaptionTakesItsRoomOnlyWhenOneCharacterAndTheEllipsisFitThere) {
  const Box box{338, 0, 10, 25}, room{338, 0, 22, 25};
  struct Case {
    const char* what;
    Box box;
    std::int32_t text, firstWithEllipsis;
    Box expected;
  };
  // The box is kept when the whole text, or its first character with the ellipsis, fits in it.
  // Otherwise the room replaces the box when the first character with the ellipsis fits the room
  // (21 or 22 in 22); at 23 the box stays.
  const Case cases[] = {
      {"the whole name fits its box", box, 9, 9, box},
      {"its box holds one character and the ellipsis", Box{338, 0, 70, 25}, 90, 21, Box{338, 0, 70, 25}},
      {"only the room holds them: the name is cut there", box, 48, 21, room},
      {"exactly the room's width", box, 48, 22, room},
      {"a short name fits the room whole", box, 20, 21, room},
      {"not even the room holds them: as it was", box, 48, 23, box},
  };
  for (const Case& c : cases) EXPECT_EQ(FitCaptionBox(c.box, room, c.text, c.firstWithEllipsis), c.expected) << c.what;
  // Five squeezed download tabs (38 pixels): the box is empty and the room,
  // 12 pixels, holds no character with the ellipsis.
  const TabLook look = MakeTabLook(0, kClientVariant);
  // At width 38 the first look's caption box is empty, and a first character with ellipsis of 15
  // exceeds the 12-pixel room, so the result stays empty.
  const Box empty = look.CaptionBox(470, 38, true, false);
  EXPECT_TRUE(FitCaptionBox(empty, look.CaptionRoom(470, 38, true, false), 48, 15).Empty());
}

TEST(BuildTabPaintList, RightToLeftThenBoldThenTheSelectedTabWithItsOwnButton) {
  auto tabs = MakeTabs({false, false, false});
  const TabLook look = MakeTabLook(0, kClientVariant);
  PlaceTabs(tabs, 100, look);
  tabs[0]->SetHideButton(true);
  // After the list come the selected tab, the hovered tab and the close state (1 with the cursor
  // on the mark, 2 when pressed). Unselected tabs are listed right to left, then a BoldFont
  // switch, then the selected tab; tab 0 gets no CloseButton because its button is hidden.
  const auto ops = BuildTabPaintList(tabs, 1, 2, 1, look);
  std::vector<std::pair<TabPaintOp::Kind, std::int32_t>> order;
  for (const auto& op : ops) order.emplace_back(op.kind, op.item);
  using K = TabPaintOp::Kind;
  EXPECT_EQ(order, (std::vector<std::pair<K, std::int32_t>>{{K::Cell, 2}, {K::Caption, 2}, {K::CloseButton, 2},
                                                             {K::Cell, 0}, {K::Caption, 0}, {K::BoldFont, -1},
                                                             {K::Cell, 1}, {K::Caption, 1}, {K::CloseButton, 1}}));
  EXPECT_EQ(ops[0].cellX, look.cellXHover);
  EXPECT_EQ(ops[2].cellX, look.closeXHover) << "hovered tab, cursor on its button";
  EXPECT_EQ(ops[3].cellX, look.cellXNormal);
  EXPECT_EQ(ops[6].cellX, look.cellXSelected);
  EXPECT_EQ(ops[8].cellX, look.closeXSelected);
  // The selected tab's close box sits at its right edge 214 minus 24, 6 down and 12 by 12, the
  // same square that HitTest answers as the close corner.
  EXPECT_EQ(ops[8].box, (Box{214 - 24, 6, 12, 12}));
}

TEST(BuildTabPaintList, PressedButtonAndSqueezedTabs) {
  auto tabs = MakeTabs({false, false});
  const TabLook look = MakeTabLook(0, kClientVariant);
  PlaceTabs(tabs, 100, look);
  auto ops = BuildTabPaintList(tabs, 0, 0, 2, look);
  EXPECT_EQ(ops.back().cellX, look.closeXPressed);
  // Width −3 gives every tab a negative width, so no Cell, Caption or CloseButton op is emitted
  // and only the BoldFont switch remains.
  PlaceTabs(tabs, -3, look);
  ops = BuildTabPaintList(tabs, 0, -1, 0, look);
  ASSERT_EQ(ops.size(), 1u) << "tabs of negative width draw nothing";
  EXPECT_EQ(ops[0].kind, TabPaintOp::Kind::BoldFont);
}

}  // namespace
}  // namespace ctl::test
