#include "controls/core/picture_menu.h"

#include <gtest/gtest.h>

#include "controls/core/rounding.h"

namespace ctl {
namespace {

TEST(PictureMenu, ItemTopsAndSeparator) {
  PictureMenuLayout m;
  EXPECT_EQ(m.AddItem(900), 20);
  EXPECT_EQ(m.AddItem(900), 380);
  m.AddLine();
  EXPECT_EQ(m.AddItem(900), 770);
  EXPECT_EQ(m.Top(3) - m.Top(2), 390);
  EXPECT_EQ(TwipsToPx(m.Top(1)), 1);
  EXPECT_EQ(TwipsToPx(m.Top(2)), 25);
  EXPECT_EQ(TwipsToPx(m.Top(3)), 51);
  EXPECT_EQ(m.Height(), 770 + 360 + 10);
  m.Reset();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.AddItem(100), 20);
  EXPECT_EQ(m.Width(), 760);
}

TEST(PictureMenu, SeparatorFirstAndWidthRule) {
  PictureMenuLayout m;
  m.AddLine();
  EXPECT_EQ(m.AddItem(1200), 30);  // the next top starts at 0, grows by 30, and is then no longer 0
  m.AddItem(3000);
  m.AddItem(450);
  EXPECT_EQ(m.Width(), 3660);
  EXPECT_EQ(m.ItemWidth(), 3280);
  EXPECT_EQ(m.ItemAt(kMenuItemLeft, 30), 1);
  EXPECT_EQ(m.ItemAt(kMenuItemLeft + 3279, 30 + 360), 2);
  EXPECT_EQ(m.ItemAt(kMenuItemLeft - 1, 60), 0);
  EXPECT_EQ(m.ItemAt(kMenuItemLeft + 3280, 60), 0);
  EXPECT_EQ(m.ItemAt(400, 10), 0);
}

TEST(PictureMenu, PlacementTable) {
  const Edges screen{0, 0, 1024, 768};
  const Edges second{1024, 0, 2048, 768};
  struct Case {
    Point cursor;
    Size menu;
    Edges monitor;
    Point want;
  };
  const Case cases[] = {
      {{500, 300}, {100, 80}, screen, {500, 300}},     // middle: at the cursor
      {{1000, 300}, {100, 80}, screen, {900, 300}},    // near the right: left of the cursor
      {{500, 740}, {100, 80}, screen, {500, 660}},     // near the bottom: above
      {{1020, 760}, {100, 80}, screen, {920, 680}},    // corner: up-left
      {{924, 688}, {100, 80}, screen, {924, 688}},     // exactly fits: no flip
      {{50, 40}, {1100, 800}, screen, {0, 0}},         // bigger than both sides: clamped
      {{1100, 40}, {100, 80}, second, {1100, 40}},     // another monitor
      {{1050, 40}, {1100, 80}, second, {1024, 40}},    // flipped left, clamped to that monitor
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceMenu(c.cursor, c.menu, c.monitor), c.want) << c.cursor.x << "," << c.cursor.y;
}

TEST(PictureMenu, ChoiceMachineTable) {
  struct Case {
    int tag;
    bool active;
    int click;
    bool hide;
  };
  const Case cases[] = {{3, true, 0, false}, {0, true, 0, false}, {3, false, 3, true}, {0, false, 0, true}};
  for (const auto& c : cases) {
    MenuChoiceMachine m;
    m.Shown();
    m.Chosen(c.tag);
    const auto step = m.Tick(c.active);
    EXPECT_EQ(step.click, c.click);
    EXPECT_EQ(step.hide, c.hide);
    if (c.hide) {
      EXPECT_EQ(m.Tag(), 0);
      EXPECT_FALSE(m.Running());
      EXPECT_EQ(m.Tick(false).click, 0);  // a second tick reports nothing again
    }
  }
  MenuChoiceMachine hidden;
  hidden.Shown();
  hidden.Chosen(2);
  hidden.Hidden();
  const auto step = hidden.Tick(false);
  EXPECT_EQ(step.click, 0);
  EXPECT_FALSE(step.hide);
}

}  // namespace
}  // namespace ctl
