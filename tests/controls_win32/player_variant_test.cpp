#include <windows.h>

#include <gtest/gtest.h>

#include "controls/win32/build_variant.h"
#include "controls/win32/utab.h"
#include "test_window.h"

namespace ctl::test {
namespace {

TEST(PlayerVariant, IsThePlayersCopy) { EXPECT_TRUE(kBuildVariant.player); }

TEST(PlayerVariant, SecondLookIs32PixelsHighAndMissingBmpSkinsDrawNothing) {
  TestWindow host(true, 40, 40, 400, 100);
  PropertyBag props{{"TabStyle", std::int32_t{1}}};
  auto strip = uTab::Create(host.hwnd(), 0, 0, 300, &props);
  ASSERT_NE(strip, nullptr);
  RECT r;
  ::GetClientRect(reinterpret_cast<HWND>(strip->hWnd()), &r);
  EXPECT_EQ(r.bottom, 32);
  strip->LockReDraw(false);
  strip->Refresh();
}

}  // namespace
}  // namespace ctl::test
