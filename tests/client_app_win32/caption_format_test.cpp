// Tile and tab captions are game names, not mnemonics: "a&b#c" is drawn with
// its "&" (measured wider than "ab#c"), never as "ab#c" with an underlined b.
#include <windows.h>

#include <gtest/gtest.h>

#include "client/core/library_grid.h"
#include "controls/core/tab_layout.h"

namespace {
int DrawnWidth(HDC dc, const wchar_t* text, UINT format) {
  RECT r{0, 0, 400, 100};
  DrawTextW(dc, text, -1, &r, format | DT_CALCRECT);
  return r.right - r.left;
}
}  // namespace

TEST(CaptionFormat, AnAmpersandInAGameNameIsDrawn) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  struct Case { const char* what; UINT format; };
  const Case cases[] = {{"tile caption", zuvo::client::kTileCaptionFormat},
                        {"tab caption that fits", ctl::kDtCentered},
                        {"tab caption with ellipsis", ctl::kDtEndEllipsis}};
  for (const Case& c : cases)
    EXPECT_GT(DrawnWidth(dc, L"a&b#c", c.format), DrawnWidth(dc, L"ab#c", c.format)) << c.what;
  SelectObject(dc, old);
  DeleteDC(dc);
}
