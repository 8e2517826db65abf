/*
 * Tests LibraryGrid, which lays games out as pages of tile slots and ends the list with a
 * more-games tile. It also keeps a row of page knobs whose window scrolls for long lists. Load
 * fills the grid, and HoverTest and ClickTest map pointer positions to tiles or knobs. HoverTest
 * also updates the hot states that TileState and KnobState report. SetCurrentPage, fed by
 * KnobPage, changes which tiles and knob states are shown. The free functions supply fixed
 * geometry, word splitting and tile pixel composition.
 */
#include "client/core/library_grid.h"

#include <gtest/gtest.h>

#include <utility>

using namespace zuvo::client;

namespace {
// Names are G, a letter and a digit. They repeat every 130 games, so large lists contain duplicate
// names.
std::vector<std::u16string> Games(int n) {
  std::vector<std::u16string> v;
  for (int i = 0; i < n; ++i) v.push_back(u"G" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + char16_t(u'0' + i % 10));
  return v;
}
}  // namespace

// HiWord rounds value/65536 to nearest, with halves to even. 5*65536+32768 is 5.5 and gives 6,
// while 4*65536+32768 is 4.5 and gives 4. LoWord is the remainder.
TEST(LibraryGrid, Words) {
  EXPECT_EQ(LoWord(5 * 65536 + 3), 3);
  EXPECT_EQ(HiWord(5 * 65536 + 3), 5);
  EXPECT_EQ(HiWord(5 * 65536 + 40000), 6);
  EXPECT_EQ(HiWord(5 * 65536 + 32768), 6);  // half rounds to even
  EXPECT_EQ(HiWord(4 * 65536 + 32768), 4);
}

// Tile pictures are 74 px squares; slot 19 is at (496,393). Knobs are 18 px squares starting at
// (285,529). KnobCellX(3) is 3*18=54, the knob's column in the knob picture. Exactly kVisibleKnobs
// knobs fit inside the page width.
TEST(LibraryGrid, Geometry) {
  EXPECT_EQ(TilePictureRect(0), (GridRect{32, 30, 106, 104}));
  EXPECT_EQ(TilePictureRect(19), (GridRect{496, 393, 570, 467}));
  EXPECT_EQ(TileCaptionRect(0), (GridRect{37, 111, 101, 136}));
  EXPECT_EQ(KnobRect(0), (GridRect{285, 529, 303, 547}));
  EXPECT_EQ(KnobCellX(3), 54);
  EXPECT_LE(KnobRect(kVisibleKnobs - 1).right, kPageWidth);
  EXPECT_GT(KnobRect(kVisibleKnobs).right, kPageWidth);
}

// The more-games tile is added only when the games do not fill the first page. 0 games give 1 tile
// and 19 give 20, but 20 games give 20 tiles and no extra tile. Pages are tiles split into
// twenties: 23 tiles make 2 pages with 3 tiles on the last. Knob 0 starts at state 2 (current
// page). Later knobs are 1 for an existing page and 0 otherwise.
TEST(LibraryGrid, PagingTable) {
  struct Case { int games, tiles, pages, lastPageTiles; bool more; };
  const Case cases[] = {{0, 1, 1, 1, true}, {19, 20, 1, 20, true}, {20, 20, 1, 20, false},
                        {21, 21, 2, 1, false}, {23, 23, 2, 3, false}};
  for (const auto& c : cases) {
    LibraryGrid g;
    g.Load(Games(c.games));
    EXPECT_EQ(g.TileCount(), c.tiles) << c.games;
    EXPECT_EQ(g.PageCount(), c.pages) << c.games;
    EXPECT_EQ(g.TilesOnPage(c.pages - 1), c.lastPageTiles) << c.games;
    EXPECT_EQ(g.Tiles().back().moreGames, c.more) << c.games;
    EXPECT_EQ(g.KnobState(0), 2);
    for (int k = 1; k < g.KnobCount(); ++k) EXPECT_EQ(g.KnobState(k), k < c.pages ? 1 : 0);
  }
}

// Tile numbers start at 1, so the single game is tile 1 and the more-games tile is tile 2.
TEST(LibraryGrid, NameWithBlankIsKept) {
  LibraryGrid g;
  g.Load({u"A B"});
  EXPECT_EQ(g.Tile(1).name, u"A B");
  EXPECT_EQ(g.Tile(2).name, u"更多游戏");
  EXPECT_TRUE(g.Tile(2).moreGames);
}

// Hovering knob 0 turns it from 2 to 3. Moving to knob 1 returns knob 0 to 2 and makes knob 1 hot.
// The knob at 285+18*5 is for a page that does not exist: it stays 0, and the last flag is false
// because nothing became hot. The same position again reports no change at all.
TEST(LibraryGrid, HoverKnobToNeighbourReportsKnobRow) {
  LibraryGrid g;
  g.Load(Games(45));  // 3 pages
  auto r = g.HoverTest(290, 530);
  EXPECT_EQ(r, (HoverChange{true, {}, true}));
  EXPECT_EQ(g.KnobState(0), 3);
  r = g.HoverTest(290 + 18, 530);
  EXPECT_EQ(r, (HoverChange{true, {}, true}));
  EXPECT_EQ(g.KnobState(0), 2);
  EXPECT_EQ(g.KnobState(1), 3);
  // Over the knob of a page that does not exist: state stays 0.
  r = g.HoverTest(285 + 18 * 5 + 3, 530);
  EXPECT_EQ(r, (HoverChange{true, {}, false}));  // knob 1 went back to 1
  EXPECT_EQ(g.KnobState(5), 0);
  r = g.HoverTest(285 + 18 * 5 + 3, 530);
  EXPECT_EQ(r, (HoverChange{}));
}

// Entering slot 0 reports slot 0 with the last flag true. Moving within the tile reports no slot.
// Leaving reports slot 0 again with the flag false and resets its state to 0.
TEST(LibraryGrid, HoverTileEnterAndLeave) {
  LibraryGrid g;
  g.Load(Games(3));
  auto r = g.HoverTest(40, 40);
  EXPECT_EQ(r, (HoverChange{false, {0}, true}));
  r = g.HoverTest(41, 41);
  EXPECT_EQ(r, (HoverChange{false, {}, true}));
  r = g.HoverTest(10, 10);
  EXPECT_EQ(r, (HoverChange{false, {0}, false}));
  EXPECT_EQ(g.TileState(0), 0);
  // Slot 5 holds no tile with 4 tiles (3 games + more): never hot.
  r = g.HoverTest(TilePictureRect(5).left + 1, TilePictureRect(5).top + 1);
  EXPECT_EQ(r, (HoverChange{}));
}

// Every path of the pointer: whatever it left is reported for a redraw
// without the wash, together with what it reached.
TEST(LibraryGrid, HoverStraightMovesReportBothEnds) {
  // Centre of a slot's 74 px picture, 37 px in from its top left corner.
  const auto centre = [](int slot) {
    const GridRect r = TilePictureRect(slot);
    return std::pair{r.left + 37, r.top + 37};
  };
  const auto knob = std::pair{KnobRect(1).left + 9, KnobRect(1).top + 9};
  struct Case { const char* path; int from, to; HoverChange want; };  // -1: knob 1
  const Case cases[] = {
      {"tile 11 to tile 4", 11, 4, {false, {4, 11}, true}},
      {"tile 4 to tile 11", 4, 11, {false, {4, 11}, true}},
      {"tile 0 to tile 1", 0, 1, {false, {0, 1}, true}},
      {"tile 7 to knob 1", 7, -1, {true, {7}, true}},
      {"knob 1 to tile 7", -1, 7, {true, {7}, true}},
  };
  // A fresh grid per case keeps each path's hot state independent.
  for (const Case& c : cases) {
    LibraryGrid g;
    g.Load(Games(45));  // 3 pages: knob 1 exists
    const auto from = c.from < 0 ? knob : centre(c.from);
    const auto to = c.to < 0 ? knob : centre(c.to);
    (void)g.HoverTest(from.first, from.second);
    EXPECT_EQ(g.HoverTest(to.first, to.second), c.want) << c.path;
    // After each move exactly the destination slot is hot, and a knob destination leaves no tile
    // hot.
    for (int s = 0; s < kTilesPerPage; ++s) EXPECT_EQ(g.TileState(s), s == c.to ? 1 : 0) << c.path << " slot " << s;
  }
}

// Rectangles include their left and top edges but not their right and bottom ones. The picture
// 32..106 by 30..104 is hit at (105,103) and missed at x 106 or y 104.
TEST(LibraryGrid, BoundaryPixelsFollowPtInRect) {
  LibraryGrid g;
  g.Load(Games(5));
  EXPECT_EQ(g.ClickTest(32, 30).kind, HitKind::Tile);
  EXPECT_EQ(g.ClickTest(105, 103).kind, HitKind::Tile);
  EXPECT_EQ(g.ClickTest(106, 50).kind, HitKind::None);
  EXPECT_EQ(g.ClickTest(50, 104).kind, HitKind::None);
}

// The click at x 304 lies in knob 1, and KnobPage(1) is page 1. Page 1 of 23 games shows tiles 21
// to 23, so slot 2 is tile 23, which is Games(23)[22], and slot 3 is empty.
TEST(LibraryGrid, ClickKnobChangesPage) {
  LibraryGrid g;
  g.Load(Games(23));
  auto r = g.ClickTest(285 + 18 + 1, 530);
  ASSERT_EQ(r, (HitResult{HitKind::Knobs, 1, true}));
  g.SetCurrentPage(g.KnobPage(r.index));
  EXPECT_EQ(g.CurrentPage(), 1);
  EXPECT_EQ(g.KnobState(1), 2);
  EXPECT_EQ(g.KnobState(0), 1);
  EXPECT_EQ(g.TileNumber(0), 21);
  r = g.ClickTest(TilePictureRect(2).left + 5, TilePictureRect(2).top + 5);
  EXPECT_EQ(r, (HitResult{HitKind::Tile, 2, true}));
  EXPECT_EQ(g.Tile(g.TileNumber(2)).name, Games(23)[22]);
  // Slot 3 on page 1 of 23 is empty.
  EXPECT_EQ(g.ClickTest(TilePictureRect(3).left + 5, TilePictureRect(3).top + 5).kind, HitKind::None);
}

// The knob row shows only kVisibleKnobs knobs from FirstKnobPage onward. Clicking the last knob
// that has a page moves the window forward. guard caps the walk at 1000 clicks. The final checks
// show the current page's knob at state 2 at its offset, and the last visible knob still responds
// to hover.
TEST(LibraryGrid, ManyPagesStayReachable) {
  for (int games : {561, 2001, 10000}) {
    LibraryGrid g;
    g.Load(Games(games));
    const int pages = g.PageCount();
    int guard = 0;
    // Clicking the last visible existing knob again and again reaches the last page.
    while (g.CurrentPage() < pages - 1 && guard++ < 1000) {
      int last = g.KnobCount() - 1;
      while (!g.KnobExists(last)) --last;
      auto r = g.ClickTest(KnobRect(last).left + 1, 530);
      ASSERT_EQ(r.kind, HitKind::Knobs);
      g.SetCurrentPage(g.KnobPage(r.index));
    }
    EXPECT_EQ(g.CurrentPage(), pages - 1) << games;
    EXPECT_EQ(g.KnobState(g.CurrentPage() - g.FirstKnobPage()), 2);
    EXPECT_EQ(g.HoverTest(KnobRect(kVisibleKnobs - 1).left + 1, 530).over, true);
  }
}

TEST(LibraryGrid, KnobTip) { EXPECT_EQ(KnobTip(12), u"第12页"); }

// The thumbnail is placed at (1,1) and the bed is drawn over it with premultiplied source-over. At
// (10,10) the blue channel is 0x40 + 128*127/255 = 64+63 = 127. The hot tile adds a white wash at
// alpha 48 to every colour channel: out = 48 + p*207/255.
TEST(LibraryGrid, ComposeTilePixels) {
  Pixels thumb(74 * 74, 0xFF204080u);
  Pixels bed(74 * 74, 0u);
  // A half-transparent premultiplied grey bed pixel at (10,10).
  bed[10 * 74 + 10] = 0x80404040u;
  auto plain = ComposeTile(thumb, bed, false);
  // The thumbnail sits at (1,1): column 0 stays empty.
  EXPECT_EQ(plain[5 * 74 + 0], 0u);
  EXPECT_EQ(plain[5 * 74 + 5], 0xFF204080u);
  // out = src + dst * (255 - 128) / 255 per channel.
  const std::uint32_t b = 0x40 + 0x80 * 127 / 255, g = 0x40 + 0x40 * 127 / 255, r = 0x40 + 0x20 * 127 / 255;
  const std::uint32_t a = 0x80 + 0xFF * 127 / 255;
  EXPECT_EQ(plain[10 * 74 + 10], (a << 24) | (r << 16) | (g << 8) | b);
  auto hot = ComposeTile(thumb, bed, true);
  // The hot tile is the plain one plus a white wash at alpha 48.
  for (int i : {5 * 74 + 5, 10 * 74 + 10, 0}) {
    for (int shift = 0; shift < 24; shift += 8) {
      const std::uint32_t p = (plain[i] >> shift) & 0xFF, h = (hot[i] >> shift) & 0xFF;
      EXPECT_EQ(h, 255 * 48 / 255 + p * (255 - 48) / 255);
    }
  }
}
