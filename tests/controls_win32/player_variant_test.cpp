/*
 * Tests the player build of the tab controls: the build-variant flag, the GDI bitmap skin that
 * MakeGdiBmpTabSkin loads from a skin folder, and the height of uTab's second look. Before each
 * skin test, the fixture writes a synthetic 24-bit MainMenu.bmp into a temporary folder named per
 * process, and removes it afterwards. Cells, close buttons and the background are drawn onto a
 * grey memory target and checked pixel by pixel.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "controls/win32/build_variant.h"
#include "controls/win32/utab.h"
#include "test_window.h"

namespace ctl::test {
namespace {

constexpr COLORREF kYellow = RGB(250, 230, 40);
constexpr COLORREF kRed = RGB(200, 20, 20);
constexpr COLORREF kGreen = RGB(20, 180, 20);
constexpr COLORREF kBlue = RGB(20, 20, 200);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(90, 90, 90);

// Writes a 24-bit BMP of w x h whose pixels come from `color(x, y)`.
template <class F>
bool WriteBmp(const std::wstring& path, int w, int h, F color) {
  // BMP rows are padded to a multiple of four bytes: a width of 415 gives 1245 bytes, rounded up
  // to 1248.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> bits(static_cast<std::size_t>(stride * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = color(x, y);
      // A positive biHeight means the rows are stored bottom-up, so image row y goes to file row h
      // - 1 - y, with each pixel stored as blue, green, red.
      unsigned char* p = &bits[static_cast<std::size_t>((h - 1 - y) * stride + x * 3)];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // A 24-bit file has no palette, so the pixel data starts right after the two headers.
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(bits.size());
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (f == nullptr) return false;
  std::fwrite(&file, sizeof(file), 1, f);
  std::fwrite(&info, sizeof(info), 1, f);
  std::fwrite(bits.data(), 1, bits.size(), f);
  std::fclose(f);
  return true;
}

// A first-look skin: yellow background column, a normal cell at x 1 (14 px red
// sides, green middle, blue right side, magenta corner rows 0-2 on the left),
// black close buttons with a magenta ring.
COLORREF SkinPixel(int x, int y) {
  if (x == 0) return kYellow;
  // Columns 1-122 hold the cell that the tests read as source x 1, width 122; it has 14-px sides
  // and a 14-px blue end at local x 108-121.
  if (x >= 1 && x < 123) {
    const int cx = x - 1;
    if (cx < 14) return y < 3 ? kMagenta : kRed;
    if (cx >= 108) return kBlue;
    return kGreen;
  }
  // Columns 367-414 hold four 12 x 12 buttons, each black inside a one-pixel magenta frame; x 379
  // is the second button.
  if (x >= 367 && x < 415 && y < 12) {
    const int bx = (x - 367) % 12;
    return (bx == 0 || bx == 11 || y == 0 || y == 11) ? kMagenta : RGB(0, 0, 0);
  }
  return kGreen;
}

struct Target {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  // The target is filled grey, so any pixel the skin leaves alone is recognisable.
  Target(int w, int h) {
    HDC screen = ::GetDC(nullptr);
    dc = ::CreateCompatibleDC(screen);
    bmp = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    old = ::SelectObject(dc, bmp);
    RECT all{0, 0, w, h};
    HBRUSH grey = ::CreateSolidBrush(kGrey);
    ::FillRect(dc, &all, grey);
    ::DeleteObject(grey);
  }
  ~Target() {
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
  }
  COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
};

class GdiSkinTest : public ::testing::Test {
 protected:
  std::wstring folder;
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // The process id in the folder name keeps runs in different processes apart; the trailing
    // backslash lets subpaths be appended directly.
    folder = std::wstring(temp) + L"zuvo-skin-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"skin").c_str(), nullptr);
    ::CreateDirectoryW((folder + L"skin\\DefaultSkin").c_str(), nullptr);
    ASSERT_TRUE(WriteBmp(folder + L"skin\\DefaultSkin\\MainMenu.bmp", 415, 25, SkinPixel));
  }
  // Removal runs in reverse order of creation, because RemoveDirectoryW works only on empty
  // folders.
  void TearDown() override {
    ::DeleteFileW((folder + L"skin\\DefaultSkin\\MainMenu.bmp").c_str());
    ::RemoveDirectoryW((folder + L"skin\\DefaultSkin").c_str());
    ::RemoveDirectoryW((folder + L"skin").c_str());
    ::RemoveDirectoryW(folder.c_str());
  }
};

TEST(PlayerVariant, IsThePlayersCopy) { EXPECT_TRUE(kBuildVariant.player); }

TEST_F(GdiSkinTest, CellsKeepTheirSidesAndMagentaIsTransparent) {
  auto skin = MakeGdiBmpTabSkin(folder);
  Target t(300, 25);
  // A 200-wide cell at x 10: red at 10-23, green in the middle, blue at 196-209 and grey again
  // from 210, so the sides keep their 14 px.
  skin->Cell(t.dc, 10, 0, 200, 25, 1, 122, 25, false);
  EXPECT_EQ(t.At(9, 10), kGrey);
  EXPECT_EQ(t.At(10, 10), kRed);
  EXPECT_EQ(t.At(23, 10), kRed);
  EXPECT_EQ(t.At(24, 10), kGreen);
  EXPECT_EQ(t.At(195, 10), kGreen);
  EXPECT_EQ(t.At(196, 10), kBlue);
  EXPECT_EQ(t.At(209, 10), kBlue);
  EXPECT_EQ(t.At(210, 10), kGrey);
  EXPECT_EQ(t.At(12, 1), kGrey) << "magenta corner rows leave the target";
  // The button's magenta frame corner leaves the grey at (250, 5), while (255, 10) inside the
  // button is black.
  skin->CloseButton(t.dc, 250, 5, 379, false);
  EXPECT_EQ(t.At(250, 5), kGrey);
  EXPECT_EQ(t.At(255, 10), RGB(0, 0, 0));
  skin->Cell(t.dc, 0, 0, -20, 25, 1, 122, 25, false);  // squeezed: nothing
  EXPECT_EQ(t.At(0, 10), kGrey);
}

TEST_F(GdiSkinTest, BackgroundStretchesTheFirstColumn) {
  auto skin = MakeGdiBmpTabSkin(folder);
  Target t(300, 25);
  // Column 0 of the skin is stretched over the whole 300 x 25 target, so opposite corners are both
  // yellow.
  skin->Background(t.dc, 300, 25, false);
  EXPECT_EQ(t.At(0, 0), kYellow);
  EXPECT_EQ(t.At(299, 24), kYellow);
  // The second look's skin is missing here: nothing is drawn.
  Target u(50, 32);
  skin->Background(u.dc, 50, 32, true);
  EXPECT_EQ(u.At(10, 10), kGrey);
}

TEST(PlayerVariant, SecondLookIs32PixelsHigh) {
  TestWindow host(true, 40, 40, 400, 100);
  // TabStyle 1 selects the second look, whose strip is 32 px high.
  PropertyBag props{{"TabStyle", std::int32_t{1}}};
  auto strip = uTab::Create(host.hwnd(), 0, 0, 300, &props);
  ASSERT_NE(strip, nullptr);
  RECT r;
  ::GetClientRect(reinterpret_cast<HWND>(strip->hWnd()), &r);
  EXPECT_EQ(r.bottom, 32);
  int height = 0;
  // Unlocking redraw paints the strip, and the background handler reports the height it is given.
  strip->OnDrawBackground.connect([&](HDC, std::int32_t, std::int32_t h, bool&) { height = h; });
  strip->LockReDraw(false);
  EXPECT_EQ(height, 32);
}

}  // namespace
}  // namespace ctl::test
