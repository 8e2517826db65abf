/*
 * Tests ProgressBar painting by reading pixels back through its window DC. It covers the theme
 * gradients for bar and background, vertical orientation, grey when disabled, the corner-cut
 * window region, paint counting, centred text, font persistence through a PropertyBag, and the
 * static four-colour gradient. Expected colours are worked out with Lerp between theme colours and
 * compared within a tolerance. Make turns text off and pumps messages so the first paint has
 * happened before any pixel is read.
 */
#include "controls/win32/progress_bar.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_window.h"

namespace ctl::test {
namespace {

// COLORREF stores colours as 0x00BBGGRR, so this splits an ordinary 0xRRGGBB literal into channels
// and lets theme colours be written as usual hex.
constexpr COLORREF Hex(std::uint32_t rrggbb) { return RGB(rrggbb >> 16, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

bool Near(COLORREF a, COLORREF b, int tolerance) {
  // The channel bytes are promoted to int, so each difference can go negative before std::abs, and
  // every channel must be within the tolerance.
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A share t of the way from one colour to another.
COLORREF Lerp(COLORREF a, COLORREF b, double t) {
  // Adding 0.5 before truncating rounds to nearest, since channels are never negative; for
  // example, halfway from 0 to 255 gives 127.5 + 0.5, which becomes 128.
  auto ch = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}
COLORREF Mid(COLORREF a, COLORREF b) { return Lerp(a, b, 0.5); }

class ProgressBarTest : public ::testing::Test {
 protected:
  TestWindow host{true, 150, 150, 300, 300};

  std::unique_ptr<ProgressBar> Make(int w, int h) {
    auto bar = ProgressBar::Create(host.hwnd(), 20, 20, w, h);
    bar->SetTextStyle(0);  // no text over the sampled pixels
    Pump(100);
    return bar;
  }
  // A fresh window DC is taken and released on each read, so no DC is held between paints.
  static COLORREF At(const ProgressBar& bar, int x, int y) {
    HDC dc = ::GetDC(bar.hWnd());
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(bar.hWnd(), dc);
    return c;
  }
};

TEST_F(ProgressBarTest, ThemeOneAtHalfPaintsBarBackgroundAndBorder) {
  auto bar = Make(200, 20);
  ASSERT_NE(bar, nullptr);
  // A new bar starts at Value 50, which is what makes the half-width checks below meaningful.
  EXPECT_EQ(bar->Value(), 50);
  // Lower bands at mid-height of their gradients (rows 10..20; row 15).
  const COLORREF barLow = Mid(Hex(0xCBA639), Hex(0xEDE0BB));
  const COLORREF backLow = Mid(Hex(0xE2D7B6), Hex(0xEFE9D7));
  EXPECT_TRUE(Near(At(*bar, 50, 15), barLow, 10)) << std::hex << At(*bar, 50, 15);
  EXPECT_TRUE(Near(At(*bar, 150, 15), backLow, 10)) << std::hex << At(*bar, 150, 15);
  // Upper bands: row 1 is a tenth of the way from colour 8 to 10 and from 0 to 2.
  EXPECT_TRUE(Near(At(*bar, 50, 1), Lerp(Hex(0xFBF4DF), Hex(0xEFD585), 0.1), 4)) << std::hex << At(*bar, 50, 1);
  EXPECT_TRUE(Near(At(*bar, 150, 1), Lerp(Hex(0xF8F6F2), Hex(0xE9E3D3), 0.1), 4)) << std::hex << At(*bar, 150, 1);
  // The bar ends at half the width.
  EXPECT_TRUE(Near(At(*bar, 98, 15), barLow, 10));
  EXPECT_TRUE(Near(At(*bar, 102, 15), backLow, 10));
  // Border in colour 16 on the edge rows.
  EXPECT_EQ(At(*bar, 100, 0), Hex(0xCCA83E));
  EXPECT_EQ(At(*bar, 100, 18), Hex(0xCCA83E)) << "the last row inside the region";
}

TEST_F(ProgressBarTest, VerticalGrowsDownwardDisabledIsGreyAndZeroHasNoBar) {
  auto bar = Make(20, 200);
  // Orientation 2 makes the bar grow from the top, so at Value 50 the point y 50 is bar and y 150
  // is background; the gradient runs across the width, and x 15 samples its right half.
  bar->SetOrientations(2);
  Pump(50);
  const COLORREF barRight = Mid(Hex(0xCBA639), Hex(0xEDE0BB));
  const COLORREF backRight = Mid(Hex(0xE2D7B6), Hex(0xEFE9D7));
  EXPECT_TRUE(Near(At(*bar, 15, 50), barRight, 10)) << std::hex << At(*bar, 15, 50);
  EXPECT_TRUE(Near(At(*bar, 15, 150), backRight, 10)) << std::hex << At(*bar, 15, 150);

  bar->SetEnabled(false);
  Pump(50);
  // While disabled, every sampled point must have equal red, green and blue.
  for (const POINT p : {POINT{15, 50}, POINT{15, 150}, POINT{5, 30}}) {
    const COLORREF c = At(*bar, p.x, p.y);
    EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << std::hex << c;
  }
  bar->SetEnabled(true);
  bar->SetValue(0);
  Pump(50);
  EXPECT_TRUE(Near(At(*bar, 15, 50), Mid(Hex(0xE2D7B6), Hex(0xEFE9D7)), 10)) << "no bar at Value 0";
}

TEST_F(ProgressBarTest, RegionCutsTheCornersAndAnIdleBarDoesNotRepaint) {
  auto bar = Make(120, 24);
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies the window's region into rgn and returns ERROR when the window has none.
  ASSERT_NE(::GetWindowRgn(bar->hWnd(), rgn), ERROR);
  EXPECT_FALSE(::PtInRegion(rgn, 0, 0));
  EXPECT_FALSE(::PtInRegion(rgn, 119, 23));
  EXPECT_TRUE(::PtInRegion(rgn, 60, 12));
  EXPECT_TRUE(::PtInRegion(rgn, 60, 0));
  ::DeleteObject(rgn);
  Pump(200);
  // The count is taken once the first paints have settled; 400 ms more with no change must add
  // none, and SetValue must repaint before it returns.
  const int paints = bar->PaintCount();
  EXPECT_GT(paints, 0);
  Pump(400);
  EXPECT_EQ(bar->PaintCount(), paints) << "a paint must not cause another";
  bar->SetValue(70);
  EXPECT_GT(bar->PaintCount(), paints) << "a change repaints at once";
}

TEST_F(ProgressBarTest, TextIsDrawnCentredInItsColour) {
  auto bar = ProgressBar::Create(host.hwnd(), 20, 20, 200, 24);
  bar->SetTextStyle(2);
  bar->SetTextEffect(1);
  bar->SetTextForeColor(RGB(255, 0, 0));
  bar->SetValue(100);
  Pump(100);
  int red = 0, redLeftQuarter = 0;
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 198; ++x)
      // Red well apart from the theme's golds (smoothed glyph edges blend).
      if (const COLORREF c = At(*bar, x, y); GetRValue(c) - GetGValue(c) > 80) {
        ++red;
        // x below 50 is the left quarter of the 200-px bar; centred text must leave it without red
        // pixels.
        if (x < 50) ++redLeftQuarter;
      }
  EXPECT_GT(red, 10) << "\"100%\" in red";
  EXPECT_EQ(redLeftQuarter, 0) << "centred, not at the left";
}

// A font set on one bar, saved and read into another, keeps its size and
// weight as well as its face, and draws the same text just as large.
TEST_F(ProgressBarTest, TextFontKeepsSizeAndWeightThroughSaveAndLoad) {
  // A negative height asks for a 22-unit character height; the font is also bold and italic.
  HFONT big = ::CreateFontW(-22, 0, 0, 0, FW_BOLD, TRUE, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
  auto first = ProgressBar::Create(host.hwnd(), 20, 20, 200, 30);
  first->SetTextFont(big);
  PropertyBag bag;
  first->WriteProperties(bag);
  // The second bar receives the bag at creation, so it reads the saved font before its first use.
  auto second = ProgressBar::Create(host.hwnd(), 20, 60, 200, 30, &bag);
  ASSERT_NE(second->TextFont(), nullptr);
  LOGFONTW lf{};
  ASSERT_NE(::GetObjectW(second->TextFont(), sizeof(lf), &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
  EXPECT_EQ(lf.lfHeight, -22);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic);
  auto extent = [](HFONT font) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, L"100%", 4, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size;
  };
  // Equal text extents of "100%" show that the rebuilt font really draws at the same size, not
  // merely that its fields match.
  EXPECT_EQ(extent(second->TextFont()).cy, extent(big).cy);
  EXPECT_EQ(extent(second->TextFont()).cx, extent(big).cx);
  // The first bar was given big, so the bar is destroyed before the font is deleted.
  first.reset();
  ::DeleteObject(big);
}

TEST(ProgressBarGradient, FourColourWritesCornersAndIgnoresEmptySizes) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 4, 4);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  RECT all{0, 0, 4, 4};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // For the 2 x 2 block at (1, 1), the colours go to top-left, top-right, bottom-left and
  // bottom-right in that order, and pixel (0, 0) outside the block stays white.
  ProgressBar::DrawGradientFourColour(dc, 1, 1, 2, 2, RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255),
                                      RGB(0, 255, 0));
  EXPECT_EQ(::GetPixel(dc, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(::GetPixel(dc, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(::GetPixel(dc, 1, 2), RGB(0, 0, 255));
  EXPECT_EQ(::GetPixel(dc, 2, 2), RGB(0, 255, 0));
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(255, 255, 255));
  // A 1 x 1 block takes the first colour.
  ProgressBar::DrawGradientFourColour(dc, 3, 3, 1, 1, RGB(9, 9, 9), 0, 0, 0);
  EXPECT_EQ(::GetPixel(dc, 3, 3), RGB(9, 9, 9));
  // A zero width or a negative height writes nothing, so (0, 0) is still white.
  ProgressBar::DrawGradientFourColour(dc, 0, 0, 0, 4, 0, 0, 0, 0);
  ProgressBar::DrawGradientFourColour(dc, 0, 0, 4, -2, 0, 0, 0, 0);
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(255, 255, 255));
  ::SelectObject(dc, old);
  ::DeleteObject(bmp);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace ctl::test
