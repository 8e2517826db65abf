#include "client/core/panel_browser.h"

#include <gtest/gtest.h>

namespace zuvo::client {
namespace {

// 40 twips are 2.67 px and 23 twips 1.53 px: rounded, not cut, so the border
// (2 px) really lies outside on every side.
TEST(PanelBrowser, BrowserIsLargerAndShiftedSoItsBorderHides) {
  struct Case {
    int w, h;
    PanelBrowserPlace want;
  };
  const Case cases[] = {
      {791, 550, {-2, -2, 794, 553}},
      {791, 466, {-2, -2, 794, 469}},
      {1280, 848, {-2, -2, 1283, 851}},
      {0, 0, {-2, -2, 3, 3}},
  };
  for (const Case& c : cases) {
    const PanelBrowserPlace p = BrowserPlaceInPanel(c.w, c.h);
    EXPECT_EQ(p.left, c.want.left) << c.w;
    EXPECT_EQ(p.top, c.want.top) << c.w;
    EXPECT_EQ(p.width, c.want.width) << c.w;
    EXPECT_EQ(p.height, c.want.height) << c.h;
    // The browser's far edges lie beyond the panel's as well.
    EXPECT_GT(p.left + p.width, c.w);
    EXPECT_GT(p.top + p.height, c.h);
  }
}

}  // namespace
}  // namespace zuvo::client
