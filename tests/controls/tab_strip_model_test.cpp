#include <gtest/gtest.h>

#include "controls/core/tab_strip_model.h"
#include "fakes.h"

namespace ctl::test {
namespace {

// A model over a list of n pages, strip 400 wide (margins 40 / 0), drawing on.
class TabStripModelTest : public ::testing::Test {
 protected:
  FakeWindowOps ops;
  Journal journal;
  std::vector<std::unique_ptr<FakePage>> pages;  // outlive the list that unloads them
  FakeStrip strip{journal, ops};
  TabStripModel model{strip.items, kClientVariant};

  void AddTabs(int n) {
    for (int i = 0; i < n; ++i) {
      pages.push_back(std::make_unique<FakePage>(journal, "p" + std::to_string(i), 100 + i));
      strip.items.Add(u"t", *pages.back());
      model.OnAdded(strip.items.Count() - 1);
    }
    model.stripWidth = 400;
    model.drawingEnabled = true;
    model.Layout();  // tab width: (400-40-14)/n capped 108
  }
  // x of the middle of tab i, and of its close button.
  float Middle(int i) const {
    const auto& item = *strip.items.Items()[i];
    return 40.0f + item.Left() + item.Width() / 2.0f - 20.0f;
  }
  float CloseX(int i) const {
    const auto& item = *strip.items.Items()[i];
    return 40.0f + item.Left() + item.Width() - 18.0f;
  }
};

TEST_F(TabStripModelTest, SelectionRulesForAddRemoveAndWrite) {
  AddTabs(1);
  EXPECT_EQ(model.Selected(), 0) << "the first Add selects tab 0";
  AddTabs(3);  // 4 tabs
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_TRUE(model.WriteSelected(2).changed);
  // Removing a tab left of the selected one keeps the same tab selected.
  model.OnRemoved(1);
  EXPECT_EQ(model.Selected(), 1);
  // Removing one to its right leaves it.
  model.OnRemoved(3);
  EXPECT_EQ(model.Selected(), 1);
  // Removing the selected tab selects tab 0.
  model.OnRemoved(1);
  EXPECT_EQ(model.Selected(), 0);

  const auto beyond = model.WriteSelected(strip.items.Count());
  EXPECT_FALSE(beyond.changed) << "beyond the end: no change and no repaint";
  EXPECT_EQ(model.Selected(), 0);
  const auto negative = model.WriteSelected(-5);
  EXPECT_TRUE(negative.changed);
  EXPECT_FALSE(negative.fitSelectedForm);
  EXPECT_EQ(model.Selected(), -1);
  const auto valid = model.WriteSelected(1);
  EXPECT_TRUE(valid.fitSelectedForm);
}

TEST_F(TabStripModelTest, InsertingBeforeTheSelectedTabKeepsItSelected) {
  AddTabs(3);
  (void)model.WriteSelected(1);
  // A tab inserted at position 0 moves the selected one to position 2.
  model.OnAdded(0);
  EXPECT_EQ(model.Selected(), 2);
  model.OnAdded(3);
  EXPECT_EQ(model.Selected(), 2);
}

TEST_F(TabStripModelTest, AnEmptyStripSelectsNothing) {
  AddTabs(1);
  model.OnRemoved(0);  // the list is already empty here in real use
  strip.items.Clear();
  model.OnRemoved(0);
  EXPECT_EQ(model.Selected(), -1);
}

TEST_F(TabStripModelTest, NothingIsLaidOutWhileDrawingIsOff) {
  AddTabs(2);
  model.drawingEnabled = false;
  strip.items.Items()[0]->SetLeft(-99);
  EXPECT_FALSE(model.Layout());
  EXPECT_EQ(strip.items.Items()[0]->Left(), -99);
  model.drawingEnabled = true;
  EXPECT_TRUE(model.Layout());
  EXPECT_EQ(strip.items.Items()[0]->Left(), 14);
}

TEST_F(TabStripModelTest, PressSelectsAndPressOnCloseOnlyMarksIt) {
  AddTabs(3);
  auto r = model.Press(kButtonLeft, 0, Middle(2), 10);
  EXPECT_EQ(model.Selected(), 2);
  EXPECT_TRUE(r.fitSelectedForm);
  EXPECT_TRUE(r.paintTabs);
  EXPECT_EQ(r.eventIndex, 2);
  r = model.Press(kButtonLeft, 0, CloseX(1), 10);
  EXPECT_EQ(model.Selected(), 2) << "a press on a close button does not select";
  EXPECT_EQ(model.CloseState(), 2);
  EXPECT_TRUE(r.paintTabs);
  r = model.Press(kButtonLeft, 0, CloseX(1), 10);
  EXPECT_FALSE(r.paintTabs) << "already pressed";
}

TEST_F(TabStripModelTest, RightButtonChangesNothingAndReportsIndexZero) {
  AddTabs(3);
  auto r = model.Press(kButtonRight, 0, Middle(2), 10);
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_FALSE(r.paintTabs);
  EXPECT_EQ(r.eventIndex, 0);
  r = model.Release(kButtonRight, Middle(2), 10);
  EXPECT_FALSE(r.redrawAll);
  EXPECT_EQ(r.removeIndex, -1);
  EXPECT_EQ(r.eventIndex, 0);
}

TEST_F(TabStripModelTest, ReleaseOverTheHoveredTabsCloseButtonRemovesItWhereverThePressWas) {
  AddTabs(3);
  auto r = model.Move(0, CloseX(1), 10);
  EXPECT_TRUE(r.raiseHover);
  EXPECT_EQ(r.hoverIndex, 1);
  EXPECT_EQ(model.CloseState(), 1);
  EXPECT_TRUE(r.trackLeave);
  (void)model.Press(kButtonLeft, 0, Middle(2), 10);  // pressed elsewhere
  r = model.Move(kButtonLeft, CloseX(1), 10);
  EXPECT_EQ(r.eventIndex, 0) << "a move with a button held reports 0";
  EXPECT_FALSE(r.paintTabs);
  r = model.Release(kButtonLeft, CloseX(1), 10);
  EXPECT_EQ(r.removeIndex, 1);
  EXPECT_TRUE(r.redrawAll) << "every left release repaints all (OnDrawBackground)";
  EXPECT_EQ(model.CloseState(), 0);
}

TEST_F(TabStripModelTest, AfterARemovalTheTabThatSlidUnderTheMouseIsHoveredAfresh) {
  AddTabs(3);
  (void)model.Move(0, CloseX(1), 10);
  const auto r = model.Release(kButtonLeft, CloseX(1), 10);
  ASSERT_EQ(r.removeIndex, 1);
  ASSERT_TRUE(strip.items.Remove(IndexArg{std::int32_t{1}}));
  model.OnRemoved(1);
  EXPECT_EQ(model.Hover(), -1);
  EXPECT_EQ(model.CloseState(), 0);
  // The old third tab now lies at position 1, under the same point.
  const auto again = model.Move(0, CloseX(1), 10);
  EXPECT_TRUE(again.raiseHover) << "the host hears of the tab now under the mouse";
  EXPECT_EQ(again.hoverIndex, 1);
}

// The list changes under a mouse that does not move (a tab handed over by
// another program, a tab closed by a click): the hover follows the cursor's
// place at once, so the next click on a close mark works without a move.
TEST_F(TabStripModelTest, ATabArrivingUnderARestingMouseIsHoveredAtOnce) {
  AddTabs(2);  // 108-wide tabs at 14 and 122; a third goes to 230
  const Point rest{40 + 230 + 108 - 18, 10};  // where the third tab's close mark will be
  auto r = model.Move(0, static_cast<float>(rest.x), static_cast<float>(rest.y));
  ASSERT_EQ(model.Hover(), kHitNone) << "no tab there yet";
  pages.push_back(std::make_unique<FakePage>(journal, "p2", 102));
  strip.items.Add(u"t", *pages.back());
  model.OnAdded(2);
  model.Layout();
  r = model.Rehover(rest);
  EXPECT_EQ(model.Hover(), 2);
  EXPECT_EQ(model.CloseState(), 1) << "the cursor is on its close mark";
  EXPECT_TRUE(r.raiseHover) << "the host hears of the tab now under the mouse";
  EXPECT_EQ(r.hoverIndex, 2);
  EXPECT_TRUE(r.trackLeave) << "the hover must end when the mouse leaves";
  (void)model.Press(kButtonLeft, 0, static_cast<float>(rest.x), static_cast<float>(rest.y));
  EXPECT_EQ(model.Release(kButtonLeft, static_cast<float>(rest.x), static_cast<float>(rest.y)).removeIndex, 2)
      << "the first click on its close mark closes it";
}

TEST_F(TabStripModelTest, AfterARemovalTheHoverFollowsTheCursorAtOnce) {
  struct Case {
    const char* what;
    int removed;                 // tab removed while the mouse rests on tab 1's close mark
    std::optional<Point> cursor;  // null: the cursor is not over the strip
    std::int32_t hover, closeState;
    bool raise;  // a tab (another than before) is under the mouse: the host hears of it
  };
  const Point onClose1{40 + 122 + 108 - 18, 10};
  const Point onTab2{40 + 230 + 40, 10};
  const Case cases[] = {
      {"the next tab slides under the close mark", 1, onClose1, 1, 1, true},
      {"the last tab goes: nothing under the mouse", 2, onTab2, kHitNone, 0, false},
      {"a tab left of the mouse goes: the next one slides under it", 0, onClose1, 1, 1, true},
      {"the mouse is elsewhere", 1, std::nullopt, kHitNone, 0, false},
  };
  for (const Case& c : cases) {
    strip.items.Clear();
    pages.clear();
    model.OnCleared();
    AddTabs(3);
    const Point first = c.cursor.value_or(onClose1);
    (void)model.Move(0, static_cast<float>(first.x), static_cast<float>(first.y));
    const std::int32_t hoveredBefore = model.Hover();
    ASSERT_TRUE(strip.items.Remove(IndexArg{std::int32_t{c.removed}}));
    model.Layout();
    model.OnRemoved(c.removed);
    const auto r = model.Rehover(c.cursor);
    EXPECT_EQ(model.Hover(), c.hover) << c.what;
    EXPECT_EQ(model.CloseState(), c.closeState) << c.what;
    EXPECT_EQ(r.raiseHover, c.raise) << c.what << " (hovered " << hoveredBefore << " before)";
    if (r.raiseHover) EXPECT_EQ(r.hoverIndex, c.hover) << c.what;
  }
}

TEST_F(TabStripModelTest, ReleaseOverAButtonOfAnotherTabThanTheHoveredOneKeepsIt) {
  AddTabs(3);
  (void)model.Move(0, Middle(0), 10);
  const auto r = model.Release(kButtonLeft, CloseX(1), 10);
  EXPECT_EQ(r.removeIndex, -1);
  EXPECT_TRUE(r.redrawAll);
}

TEST_F(TabStripModelTest, HoverRaisesOnlyWhenTheIndexChanges) {
  AddTabs(3);
  auto r = model.Move(0, Middle(0), 10);
  EXPECT_TRUE(r.raiseHover);
  r = model.Move(0, Middle(0) + 1, 10);
  EXPECT_FALSE(r.raiseHover);
  EXPECT_FALSE(r.paintTabs);
  r = model.Move(0, CloseX(0), 10);
  EXPECT_FALSE(r.raiseHover) << "same tab, only the close state changed";
  EXPECT_TRUE(r.paintTabs);
  r = model.Leave();
  EXPECT_TRUE(r.paintTabs);
  EXPECT_TRUE(r.raiseLeave);
  EXPECT_EQ(model.Hover(), -1);
  r = model.Leave();
  EXPECT_FALSE(r.paintTabs);
  EXPECT_TRUE(r.raiseLeave);
}

TEST_F(TabStripModelTest, HoverChangesMarkOnlyTheCellsOfTheTwoTabs) {
  AddTabs(3);  // 108-wide tabs at 14, 122, 230 (first look cells start 14 earlier)
  auto r = model.Move(0, Middle(0), 10);
  ASSERT_TRUE(r.dirty.has_value());
  EXPECT_EQ(*r.dirty, (Box{0, 0, 122, 25}));
  r = model.Move(0, Middle(2), 10);
  EXPECT_EQ(*r.dirty, (Box{0, 0, 338, 25})) << "tab 0 left, tab 2 entered";
  r = model.Move(0, 20, 10);  // into the left margin
  EXPECT_EQ(*r.dirty, (Box{216, 0, 122, 25}));
  r = model.Move(0, 30, 10);  // margin to margin: nothing to repaint
  EXPECT_FALSE(r.paintTabs);
  EXPECT_FALSE(r.raiseHover);
  (void)model.Move(0, Middle(1), 10);
  r = model.Leave();
  EXPECT_EQ(*r.dirty, (Box{108, 0, 122, 25}));
}

TEST_F(TabStripModelTest, TheDoubleClickReplaysTheLastPress) {
  AddTabs(2);
  (void)model.Press(kButtonLeft, 1, 123.4f, 7.0f);
  EXPECT_EQ(model.LastPress().button, kButtonLeft);
  EXPECT_EQ(model.LastPress().shift, 1);
  EXPECT_FLOAT_EQ(model.LastPress().x, 123.4f);
}

TEST_F(TabStripModelTest, PropertiesReadWithCurrentDefaultsAndAlwaysWritten) {
  PropertyBag in{{"TabLeftSize", std::int32_t{12}}};
  model.props.Read(in);
  EXPECT_EQ(in.ReadKeys(), (std::vector<std::string>{"TabStyle", "TabLeftSize", "TabRightSize"}));
  EXPECT_EQ(model.props.tabStyle, 0);
  EXPECT_EQ(model.props.tabLeftSize, 12);
  EXPECT_EQ(model.props.tabRightSize, 0);
  PropertyBag out;
  TabStripProperties defaults;
  defaults.Write(out);
  EXPECT_EQ(out.WrittenKeys(), (std::vector<std::string>{"TabStyle", "TabLeftSize", "TabRightSize"}));
  EXPECT_EQ(std::get<std::int32_t>(*out.Get("TabLeftSize")), 40);
}

}  // namespace
}  // namespace ctl::test
