/*
 * Tests the pure slice functions, which choose how wide each image strip is, how many strips a
 * style has and which one to show for a state, and ButtonMachine, which is driven by mouse, key
 * and poll calls. FakeSurface records the painted states and lets a test say whether the cursor is
 * over the button. The fixture logs each signal's name in the order it fires. The last test checks
 * the order in which ButtonProperties reads keys from a PropertyBag, and the order and keys it
 * writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/core/button_model.h"

namespace ctl {
namespace {

TEST(SliceGeometry, Table) {
  // Width is the picture width divided by the count, rounded: 90/3 gives 30, 120/6 gives 20, 80/6
  // in the player variant gives 13, and 45/6 = 7.5 gives 8. A negative width with style -1 gives
  // -1 and a count of 4.
  struct Case { std::int32_t picW, style; LibraryVariant v; std::int32_t width, count; };
  const std::vector<Case> cases = {
      {90, 0, kClientVariant, 30, 3},  {120, 1, kClientVariant, 20, 6}, {80, 2, kClientVariant, 20, 4},
      {80, 2, kPlayerVariant, 13, 6},  {90, 0, kPlayerVariant, 30, 3},  {-3, -1, kClientVariant, -1, 4},
      {45, 1, kClientVariant, 8, 6},  // 7.5 -> 8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SliceWidth(c.picW, c.style, c.v), c.width) << c.picW << " style " << c.style;
    EXPECT_EQ(SliceCount(c.style, c.v), c.count);
  }
}

TEST(SliceIndex, Table) {
  // With style 1 and value on, a state maps to that state plus 3 (1 gives 4, 2 gives 5). With a
  // count of 3, locked gives 2 whatever the state.
  struct Case { std::int32_t state; bool value; std::int32_t style; bool locked; std::int32_t count, want; };
  const std::vector<Case> cases = {
      {0, false, 1, false, 6, 0}, {1, true, 1, false, 6, 4}, {2, true, 1, false, 6, 5},
      {1, false, 0, false, 3, 1}, {1, false, 0, true, 3, 2}, {3, false, 2, false, 4, 3},
      {3, false, 0, false, 3, 0},  // no disabled image: normal
      {3, true, 1, false, 6, 3},   // toggle on, disabled: the on-normal image
      {3, false, 0, true, 3, 2},   // Locked wins even when disabled
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SliceIndex(c.state, c.value, c.style, c.locked, c.count), c.want)
        << c.state << " " << c.value << " " << c.style << " " << c.locked;
  }
}

// over is what CursorOver reports; polling follows StartPoll and StopPoll.
struct FakeSurface : IButtonSurface {
  std::vector<std::int32_t> painted;
  bool over = true;
  int focusRects = 0;
  bool polling = false;
  void Paint(std::int32_t s) override { painted.push_back(s); }
  bool CursorOver() override { return over; }
  void SetHandCursor() override {}
  void SetArrowCursor() override {}
  void StartPoll() override { polling = true; }
  void StopPoll() override { polling = false; }
  void DrawFocusRect() override { ++focusRects; }
};

class ButtonMachineTest : public ::testing::Test {
 protected:
  FakeSurface surface;
  // Declared after surface so that surface is constructed before the machine that holds a
  // reference to it.
  ButtonMachine m{surface};
  std::vector<std::string> events;
  void SetUp() override {
    m.Click.connect([this] { events.push_back("Click"); });
    m.MouseRada.connect([this](std::int16_t&, std::int16_t&, float&, float&) { events.push_back("MouseRada"); });
    m.MouseUp.connect([this](std::int16_t&, std::int16_t&, float&, float&) { events.push_back("MouseUp"); });
    m.MouseOut.connect([this] { events.push_back("MouseOut"); });
    m.MouseOver.connect([this] { events.push_back("MouseOver"); });
    m.DBClick.connect([this] { events.push_back("DBClick"); });
  }
  // Button 1 is the left button; the right-click test uses 2.
  void LeftClick() {
    m.ButtonDown(1, 0, 5, 5);
    m.ButtonUp(1, 0, 5, 5);
  }
};

// While the button is held, each poll tick repaints normal when the cursor leaves and pressed when
// it returns. A release outside raises MouseUp but no Click, and the next tick raises MouseOut and
// stops polling.
TEST_F(ButtonMachineTest, DragOffAndBackThenReleaseOutsideGivesNoClick) {
  m.MouseMoved(0, 0, 5, 5);
  m.ButtonDown(1, 0, 5, 5);
  surface.over = false;
  m.PollTick();
  EXPECT_EQ(surface.painted.back(), kStateNormal);
  surface.over = true;
  m.PollTick();
  EXPECT_EQ(surface.painted.back(), kStatePressed);
  surface.over = false;
  m.ButtonUp(1, 0, 50, 5);
  EXPECT_EQ(events, (std::vector<std::string>{"MouseOver", "MouseRada", "MouseUp"}));
  m.PollTick();
  EXPECT_EQ(events.back(), "MouseOut");
  EXPECT_FALSE(surface.polling);
}

// Button 2 still raises MouseRada and MouseUp but never paints the pressed state.
TEST_F(ButtonMachineTest, RightClickNeitherPressesNorClicks) {
  m.ButtonDown(2, 0, 5, 5);
  m.ButtonUp(2, 0, 5, 5);
  EXPECT_EQ(events, (std::vector<std::string>{"MouseRada", "MouseUp"}));
  for (auto s : surface.painted) EXPECT_NE(s, kStatePressed);
}

TEST_F(ButtonMachineTest, ToggleClickedTwiceShowsOnHoverThenHover) {
  m.style = 1;
  LeftClick();
  EXPECT_TRUE(m.Value());
  // After the first click the value is on and the shown state maps to index 4; after the second it
  // maps to 1.
  EXPECT_EQ(SliceIndex(m.Shown(), m.Value(), 1, false, 6), 4);
  LeftClick();
  EXPECT_FALSE(m.Value());
  EXPECT_EQ(SliceIndex(m.Shown(), m.Value(), 1, false, 6), 1);
}

TEST_F(ButtonMachineTest, EveryFlipOfADoubleClickRaisesAClick) {
  m.style = 1;
  // Windows' order: down, up, double click, up.
  m.ButtonDown(1, 0, 5, 5);
  m.ButtonUp(1, 0, 5, 5);
  m.DoubleClick(1, 0, 5, 5);
  m.ButtonUp(1, 0, 5, 5);
  // Both the up after the down and the up after the double click flip the value and raise Click,
  // so two flips end at false.
  EXPECT_FALSE(m.Value()) << "flipped twice";
  EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "DBClick"), 1);
}

// Enter clicks on key down. Space paints pressed on down and clicks only on up. KeyRada gets the
// key by reference before the machine acts on it.
TEST_F(ButtonMachineTest, Keyboard) {
  m.style = 1;
  m.KeyDown(kKeyEnter, 0);
  EXPECT_TRUE(m.Value());
  EXPECT_EQ(events, (std::vector<std::string>{"Click"}));
  m.KeyDown(kKeySpace, 0);
  EXPECT_EQ(surface.painted.back(), kStatePressed);
  EXPECT_EQ(events.size(), 1u) << "Space clicks on key up";
  m.KeyUp(kKeySpace, 0);
  EXPECT_FALSE(m.Value());
  EXPECT_EQ(events.size(), 2u);
  // A KeyRada handler that zeroes KeyCode suppresses the Enter action.
  m.KeyRada.connect([](std::int16_t& key, std::int16_t&) { key = 0; });
  m.KeyDown(kKeyEnter, 0);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_FALSE(m.Value());
}

// SetValue is ignored while style is 0 and takes effect once style is 1.
TEST_F(ButtonMachineTest, ValueStaysFalseOnAPushButton) {
  m.SetValue(true);
  EXPECT_FALSE(m.Value());
  m.style = 1;
  m.SetValue(true);
  EXPECT_TRUE(m.Value());
}

// The handler frees the machine inside ButtonDown; the empty painted list shows the machine
// returns without touching the surface afterwards.
TEST_F(ButtonMachineTest, AHandlerThatDestroysTheButtonStopsIt) {
  auto owned = std::make_unique<ButtonMachine>(surface);
  owned->MouseRada.connect([&owned](std::int16_t&, std::int16_t&, float&, float&) { owned.reset(); });
  surface.painted.clear();
  owned->ButtonDown(1, 0, 1, 1);
  EXPECT_EQ(owned, nullptr);
  EXPECT_TRUE(surface.painted.empty()) << "nothing touched after the handler";
}

TEST(ButtonProperties, ReadOrderDefaultsAndWriteOrder) {
  PropertyBag in{{"Style", std::int32_t{1}}, {"Caption", std::u16string(u"充值")}};
  ButtonProperties p;
  p.Read(in);
  // Every key is read in this fixed order whether or not the bag holds it; absent keys keep their
  // defaults.
  EXPECT_EQ(in.ReadKeys(), (std::vector<std::string>{"BackPicture", "Enabled", "cBackStyle", "Caption", "Style",
                                                     "AutoSize", "cForeColor", "cFont", "cDrawMode"}));
  EXPECT_EQ(p.style, 1);
  EXPECT_TRUE(p.enabled);
  EXPECT_TRUE(p.autoSize);
  EXPECT_EQ(p.cBackStyle, 1);
  PropertyBag out;
  p.backPicture = u"Skin\\DefaultSkin\\min.bmp";
  p.enabled = false;
  p.autoSize = false;
  p.cBackStyle = 0;
  p.Write(out);
  EXPECT_EQ(out.WrittenKeys(), (std::vector<std::string>{"BackPicture", "Enabled", "Style", "cBackStyle", "Caption",
                                                         "AutoSize", "cFont", "cDrawMode", "cForeColor"}));
  PropertyBag defaults;
  ButtonProperties{}.Write(defaults);
  // With all defaults, only these three keys are written. The earlier write shows that changed
  // values add their own keys, in an order that differs from the read order.
  EXPECT_EQ(defaults.WrittenKeys(), (std::vector<std::string>{"cFont", "cDrawMode", "cForeColor"}));
}

}  // namespace
}  // namespace ctl
