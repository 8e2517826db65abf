/*
 * Checks ComputeLayout. From the client size in pixels and the strip and toolbar heights, it gives
 * rectangles for the title buttons, tab strip, optional toolbar and page container, plus a corner
 * for the window region. Each rectangle is optional: a move that would have a negative size comes
 * back empty while the others still happen, and a minimised window gets none.
 */
#include "player/core/layout.h"

#include <gtest/gtest.h>

namespace zuvo::player {
namespace {

// Every case uses a strip 32 high, a toolbar 52 high and a right cap 8 wide.
LayoutInput Input(int w, int h, bool toolbar) {
  LayoutInput in;
  in.clientWidthPx = w;
  in.clientHeightPx = h;
  in.toolbarShown = toolbar;
  in.stripHeightPx = 32;
  in.toolbarHeightPx = 52;
  in.toolbarRightCapWidthPx = 8;
  return in;
}

struct Case {
  int w, h;
  bool toolbar;
  std::array<int, 4> buttons;
  PxRect strip;
  std::optional<PxRect> toolbarRect;
  PxRect container;
};

// At 1036 by 706 with the toolbar, the toolbar top is 706 − 4 − 52 = 650 and the container height
// is 650 − 32 = 618. Without the toolbar at 639 high, the container height is 639 − 4 − 32 = 603.
// Width is always w − 8.
TEST(Layout, RectanglesFromTwips) {
  const Case cases[] = {
      {1036, 639, false, {987, 962, 938, 914}, {7, 3, 903, 32}, std::nullopt, {4, 32, 1028, 603}},
      {1036, 706, true, {987, 962, 938, 914}, {7, 3, 903, 32}, PxRect{4, 650, 1028, 52}, {4, 32, 1028, 618}},
      {1280, 900, false, {1231, 1206, 1182, 1158}, {7, 3, 1147, 32}, std::nullopt, {4, 32, 1272, 864}},
      {1280, 967, true, {1231, 1206, 1182, 1158}, {7, 3, 1147, 32}, PxRect{4, 911, 1272, 52}, {4, 32, 1272, 879}},
  };
  for (const auto& c : cases) {
    const LayoutResult r = ComputeLayout(Input(c.w, c.h, c.toolbar));
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FALSE(r.skipped);
    EXPECT_EQ(r.frameWidth, c.w);
    for (int b = 0; b < kTitleButtonCount; ++b) EXPECT_EQ(r.buttonLeft[b], c.buttons[b]);
    EXPECT_EQ(r.strip, c.strip);
    EXPECT_EQ(r.toolbarVisible, c.toolbar);
    EXPECT_EQ(r.toolbar, c.toolbarRect);
    // The cap's left edge is the toolbar width less the cap width, e.g. 1028 − 8 = 1020.
    if (c.toolbarRect) EXPECT_EQ(r.toolbarRightCapLeft, c.toolbarRect->w - 8);
    EXPECT_EQ(r.container, c.container);
    EXPECT_EQ(r.containerTopUnderStrip, 3) << "the strip (3 + 32) reaches 3 rows into the container (32)";
  }
}

TEST(Layout, TheRegionIsOnePixelBeyondTheClientArea) {
  const auto r = ComputeLayout(Input(1036, 639, false));
  ASSERT_TRUE(r.regionCorner);
  // The corner is the client size plus one: 1036 + 1 and 639 + 1.
  EXPECT_EQ((*r.regionCorner)[0], 1037);
  EXPECT_EQ((*r.regionCorner)[1], 640);
}

TEST(Layout, MovesWithANegativeSizeAreSkippedAndTheRestHappen) {
  // 100 x 30 px: the strip would be -500 twips wide, the page container
  // -90 twips high (-870 with the toolbar).
  for (bool toolbar : {false, true}) {
    const auto r = ComputeLayout(Input(100, 30, toolbar));
    EXPECT_FALSE(r.strip);
    EXPECT_FALSE(r.container);
    // The close button is still placed, at 100 − 49 = 51, even though the strip and container are
    // skipped.
    EXPECT_EQ(r.buttonLeft[kClose], 51);
    EXPECT_EQ(r.frameWidth, 100);
    EXPECT_EQ(r.toolbar.has_value(), toolbar);
  }
}

TEST(Layout, NothingGoesNegativeAtTheMinimumSize) {
  for (bool toolbar : {false, true}) {
    const auto r = ComputeLayout(Input(kMinWidthPx, kMinHeightPx, toolbar));
    EXPECT_TRUE(r.strip && r.container);
    EXPECT_GT(r.container->h, 0);
    EXPECT_GT(r.buttonLeft[kTool].value_or(-1), r.strip->x);
  }
}

TEST(Layout, AMinimisedWindowMovesNothing) {
  auto in = Input(1036, 639, true);
  in.minimised = true;
  const auto r = ComputeLayout(in);
  EXPECT_TRUE(r.skipped);
  EXPECT_FALSE(r.strip || r.container || r.toolbar || r.regionCorner);
}

TEST(Layout, BeforeTheStripExistsThePageContainerStartsAtTheTop) {
  auto in = Input(1036, 639, false);
  in.stripHeightPx = 0;
  // With no strip height, the container starts at 0 and runs 639 − 4 = 635 high.
  EXPECT_EQ(ComputeLayout(in).container, (PxRect{4, 0, 1028, 635}));
}

}  // namespace
}  // namespace zuvo::player
