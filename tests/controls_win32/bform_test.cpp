/*
 * Runs BForm in a real host window. The back colour is held as decimal text: non-numeric text is
 * rejected and the old value kept. The client height is 500 twips. Presses without a form leave
 * the host where it is but still raise MouseRada, and frmHwnd is neither read from nor written to
 * a property bag.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/win32/bform.h"
#include "test_window.h"

namespace ctl::test {
namespace {

TEST(BForm, BackColourTextRoundTripAndRejection) {
  TestWindow host(true, 50, 50, 300, 100);
  auto bar = BForm::Create(host.hwnd(), 0, 0, 300);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->BackColor(), u"14346732");
  EXPECT_TRUE(bar->SetBackColor(u"255"));
  EXPECT_EQ(bar->BackColor(), u"255");
  EXPECT_FALSE(bar->SetBackColor(u"abc"));
  EXPECT_EQ(bar->BackColor(), u"255");
  RECT r;
  ::GetClientRect(bar->hWnd(), &r);
  EXPECT_EQ(r.bottom, 33) << "500 twips";
}

TEST(BForm, APressWithoutAFormMovesNothingButRaisesMouseRada) {
  TestWindow host(true, 60, 60, 300, 100);
  auto bar = BForm::Create(host.hwnd(), 0, 0, 300);
  int presses = 0;
  bar->MouseRada.connect([&](std::int16_t&, std::int16_t&, float&, float&) { ++presses; });
  RECT before, after;
  ::GetWindowRect(host.hwnd(), &before);
  ::SendMessageW(bar->hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
  ::SendMessageW(bar->hWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 10));
  ::GetWindowRect(host.hwnd(), &after);
  // One MouseRada call per press, left and right alike.
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(before.top, after.top);
}

TEST(BForm, NoHandleIsPersisted) {
  TestWindow host(false);
  PropertyBag in{{"frmHwnd", std::int32_t{0x1234}}, {"Caption", std::u16string(u"标题")}};
  auto bar = BForm::Create(host.hwnd(), 0, 0, 200, &in);
  // The stored 0x1234 is ignored on read while Caption is still read, and after SetfrmHwnd the
  // written bag still holds 0.
  EXPECT_EQ(bar->frmHwnd(), nullptr);
  EXPECT_EQ(bar->Caption(), u"标题");
  bar->SetfrmHwnd(host.hwnd());
  PropertyBag out;
  bar->WriteProperties(out);
  EXPECT_EQ(std::get<std::int32_t>(*out.Get("frmHwnd")), 0);
}

}  // namespace
}  // namespace ctl::test
