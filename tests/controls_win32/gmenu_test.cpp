// GMenu's life under Wine: items from 1, the structured index error, a choice
// reported once from the timer, and a Click handler that destroys the menu.
#include "controls/win32/gmenu.h"

#include <gtest/gtest.h>

#include <memory>

#include "test_window.h"
#include "zuvo/app_error.h"

namespace ctl::test {
namespace {

TEST(GMenu, ItemsCountFromOneAndBadIndexRaisesNine) {
  TestWindow host;
  GMenu menu(host.hwnd());
  EXPECT_EQ(menu.Add(u"一"), 1);
  menu.AddLine();
  EXPECT_EQ(menu.Add(u"二"), 2);
  EXPECT_EQ(menu.GetCount(), 2);
  EXPECT_EQ(menu.GetCaption(1), u"一");
  for (std::int32_t bad : {0, 3, -1}) {
    try {
      menu.SetCaption(bad, u"x");
      ADD_FAILURE() << "no error for index " << bad;
    } catch (const zuvo::AppException& e) {
      EXPECT_EQ(e.error().number, 9u);
      EXPECT_EQ(e.error().source, "GMenu");
    }
  }
  EXPECT_EQ(menu.GetCaption(2), u"二");
  menu.SetEnabled(2, false);
  menu.SetCheck(1, true);
  EXPECT_FALSE(menu.GetEnabled(2));
  EXPECT_TRUE(menu.GetCheck(1));
  menu.UnLoadMenu();
  EXPECT_EQ(menu.GetCount(), 0);
  EXPECT_EQ(menu.Add(u"三"), 1);
}

TEST(GMenu, ChoiceIsReportedOnceAndTheHandlerMayDestroyTheMenu) {
  TestWindow host;
  auto menu = std::make_unique<GMenu>(host.hwnd());
  menu->Add(u"第一项");
  menu->Add(u"第二项");
  int clicks = 0, index = 0;
  menu->Click.connect([&](std::int32_t i) {
    ++clicks;
    index = i;
    menu.reset();  // the control must not touch itself afterwards
  });
  menu->ShowMenu();
  Pump(250);
  ASSERT_TRUE(menu->Shown()) << "the menu closed itself: it was not made active";
  HWND form = menu->FormWindow();
  // A click on item 2 (item tops 1 and 25 px, captions from x 24).
  ::SendMessageW(form, WM_LBUTTONUP, 0, MAKELPARAM(40, 25 + 12));
  Pump(400);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(menu, nullptr);
  EXPECT_FALSE(::IsWindow(form));
  Pump(300);
  EXPECT_EQ(clicks, 1);
}

TEST(GMenu, DestroyingTheMenuTakesItsFormAlong) {
  TestWindow host;
  HWND form = nullptr;
  {
    GMenu menu(host.hwnd());
    menu.Add(u"项");
    menu.ShowMenu();
    form = menu.FormWindow();
    ASSERT_TRUE(::IsWindow(form));
  }
  EXPECT_FALSE(::IsWindow(form));
  Pump(300);  // no timer of a gone menu fires into freed memory
}

}  // namespace
}  // namespace ctl::test
