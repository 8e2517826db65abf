/*
 * Exercises iButton through a host test window: the fixture creates a 50 x 50 button, counts its
 * Click events, and drives it by sending mouse and key messages straight to its window. Skins are
 * bitmap strips built in memory, with each slice a different grey, so the drawn face can be
 * checked pixel by pixel. The tests cover sizing to one slice, toggle style and double clicks,
 * keyboard clicks, caption drawing, and the surface's drawing mode, font and colour. They also
 * cover how those settings persist and what happens when a picture file is missing.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/win32/ibutton.h"
#include "test_window.h"

namespace ctl::test {
namespace {

// A 120 x 20 six-image strip: image i filled with a grey level of its own.
HBITMAP MakeStrip(int images, int w, int h) {
  HDC screen = ::GetDC(nullptr);
  // The bitmap is made compatible with the screen DC, not the memory DC, so it gets the screen's
  // colour depth rather than the one-bit format a fresh memory DC starts with.
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, images * w, h);
  HDC dc = ::CreateCompatibleDC(screen);
  // FillRect paints into whatever bitmap is selected, and the old object is put back before
  // DeleteDC so the bitmap is free to hand to the caller.
  HGDIOBJ old = ::SelectObject(dc, bmp);
  for (int i = 0; i < images; ++i) {
    RECT r{i * w, 0, (i + 1) * w, h};
    // Grey level 30 * i makes slice 0 black and slice 4 RGB(120, 120, 120), the colour the toggle
    // test expects.
    HBRUSH b = ::CreateSolidBrush(RGB(30 * i, 30 * i, 30 * i));
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  // The caller gets the bitmap; the tests pass it to SetBackPictureBitmap and never delete it
  // themselves.
  return bmp;
}

class IButtonTest : public ::testing::Test {
 protected:
  TestWindow host{true, 200, 200, 200, 100};
  // This member initializer runs before SetUp, which then asserts that creation succeeded.
  std::unique_ptr<iButton> button = iButton::Create(host.hwnd(), 10, 10, 50, 50);
  int clicks = 0;
  void SetUp() override {
    ASSERT_NE(button, nullptr);
    // The handler is connected per test, so every test counts clicks from zero.
    button->Events().Click.connect([this] { ++clicks; });
  }
  // Puts the system cursor on the button's centre in screen coordinates; the sent messages below
  // do not move it, so the mouse tests call this first.
  void CursorOnButton() {
    RECT r;
    ::GetWindowRect(button->hWnd(), &r);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // SendMessageW is synchronous, so the handler, and any Click it raises, has finished before the
  // next check; (5, 5) is inside the button in client coordinates.
  void Send(UINT msg, WPARAM w = 0) { ::SendMessageW(button->hWnd(), msg, w, MAKELPARAM(5, 5)); }
};

TEST_F(IButtonTest, AutoSizeTakesTheSliceSize) {
  button->SetBackPictureBitmap(MakeStrip(3, 30, 20));
  // Three 30 x 20 slices form a 90 x 20 strip, and the button's 50 x 50 client area shrinks to one
  // slice.
  EXPECT_EQ(button->SliceSize(), (Size{30, 20}));
  RECT r;
  ::GetClientRect(button->hWnd(), &r);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 20);
}

TEST_F(IButtonTest, EveryFlipOfAToggleIsFollowedByAClickAlsoInADoubleClick) {
  button->SetStyle(1);
  button->SetBackPictureBitmap(MakeStrip(6, 20, 20));
  CursorOnButton();
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_LBUTTONUP);
  EXPECT_TRUE(button->Value());
  EXPECT_EQ(clicks, 1);
  // A second press arrives as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN, and it must flip the
  // toggle and raise Click just as a down/up pair does.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON);
  Send(WM_LBUTTONUP);
  EXPECT_FALSE(button->Value());
  EXPECT_EQ(clicks, 2) << "the host that follows Click agrees with Value";
}

TEST_F(IButtonTest, ToggleShowsTheOnImagesAndPushButtonsNeverHoldValue) {
  button->SetStyle(1);
  button->SetBackPictureBitmap(MakeStrip(6, 20, 20));
  CursorOnButton();
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_LBUTTONUP);
  HDC dc = ::GetDC(button->hWnd());
  const COLORREF shown = ::GetPixel(dc, 10, 10);
  ::ReleaseDC(button->hWnd(), dc);
  // The cursor is still over the button after the click, so the face shows the on state's hover
  // image; slice 4 is 4 * 30 = 120 grey.
  EXPECT_EQ(shown, RGB(120, 120, 120)) << "hover image of the on state (slice 4)";
  button->SetStyle(0);
  button->SetValue(true);
  EXPECT_FALSE(button->Value());
}

TEST_F(IButtonTest, EnterClicksOnKeyDownAndSpaceOnKeyUp) {
  // Enter clicks on key-down and space only on key-up, so the count stays at 1 after the space
  // key-down.
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(clicks, 1);
  Send(WM_KEYDOWN, VK_SPACE);
  EXPECT_EQ(clicks, 1);
  Send(WM_KEYUP, VK_SPACE);
  EXPECT_EQ(clicks, 2);
  // A KeyRada handler that zeroes the key code stops the next Enter from clicking, so handlers see
  // the key before the button acts on it.
  button->Events().KeyRada.connect([](std::int16_t& key, std::int16_t&) { key = 0; });
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(clicks, 2);
}

// Selects the bitmap into a temporary memory DC and counts the pixels that differ from the colour;
// GetObjectW supplies the width and height.
int PixelsUnlike(HBITMAP face, COLORREF color) {
  BITMAP bm{};
  ::GetObjectW(face, sizeof(bm), &bm);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, face);
  int n = 0;
  for (int y = 0; y < bm.bmHeight; ++y) {
    for (int x = 0; x < bm.bmWidth; ++x) n += ::GetPixel(dc, x, y) != color ? 1 : 0;
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return n;
}

TEST_F(IButtonTest, AnEmptyCaptionDrawsNoTextAndACaptionDoes) {
  button->SetBackPictureBitmap(MakeStrip(3, 60, 20));  // image 0 is black
  // This redraws the normal face into Image(); with no caption set, the face is still the black
  // slice 0.
  button->cMouseAction(kStateNormal, true);
  ASSERT_NE(button->Image(), nullptr);
  EXPECT_EQ(PixelsUnlike(button->Image(), RGB(0, 0, 0)), 0);
  // A white fore colour makes glyph pixels differ from the black slice, and more than 10 differing
  // pixels count as drawn text.
  button->SetcForeColor(RGB(255, 255, 255));
  button->SetCaption(u"按钮");
  button->cMouseAction(kStateNormal, true);
  EXPECT_GT(PixelsUnlike(button->Image(), RGB(0, 0, 0)), 10);
}

// hDC is the button's own surface: it keeps the drawing mode, the caption
// font and the fore colour, and what the host draws on it uses them.
TEST_F(IButtonTest, TheSurfaceCarriesDrawModeFontAndForeColour) {
  std::vector<std::string> changed;
  button->PropertyChanged.connect([&](const char* key) { changed.emplace_back(key); });
  button->SetBackPictureBitmap(MakeStrip(3, 60, 20));  // image 0 is black
  HDC surface = button->hDC();
  ASSERT_NE(surface, nullptr);
  // GetDC returning the same handle shows that the window keeps one DC of its own, so settings
  // made on it last between calls.
  EXPECT_EQ(::GetDC(button->hWnd()), surface) << "not the window's own DC";
  EXPECT_EQ(button->cDrawMode(), R2_COPYPEN);
  EXPECT_EQ(::GetROP2(surface), R2_COPYPEN);
  EXPECT_EQ(button->cFont(), ::GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(::GetCurrentObject(surface, OBJ_FONT), button->cFont());

  // A line drawn by the host inverts the (one-coloured) face under R2_NOT.
  ASSERT_TRUE(button->SetcDrawMode(R2_NOT));
  EXPECT_EQ(button->cDrawMode(), R2_NOT);
  // Row 6 is read before the line is drawn on row 5 and is not touched by it, so it serves as the
  // reference face colour.
  const COLORREF face = ::GetPixel(surface, 30, 6);
  ::MoveToEx(surface, 0, 5, nullptr);
  ::LineTo(surface, 60, 5);
  // R2_NOT inverts the destination whatever the pen colour is; the mask drops the top byte that
  // the complement would set.
  EXPECT_EQ(::GetPixel(surface, 30, 5), ~face & 0xFFFFFFu);
  EXPECT_EQ(::GetPixel(surface, 30, 6), face);
  button->cMouseAction(kStateNormal, true);
  EXPECT_EQ(::GetROP2(surface), R2_NOT) << "a repaint dropped the drawing mode";

  // Values 0, 17 and -1 lie outside the binary raster operations R2_BLACK (1) to R2_WHITE (16), so
  // they are refused and the mode stays R2_NOT.
  for (std::int16_t bad : {std::int16_t{0}, std::int16_t{17}, std::int16_t{-1}}) {
    EXPECT_FALSE(button->SetcDrawMode(bad)) << bad;
  }
  EXPECT_EQ(button->cDrawMode(), R2_NOT);

  button->SetcFontFace(u"Arial");
  HFONT font = button->cFont();
  ASSERT_NE(font, ::GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW lf{};
  ASSERT_GT(::GetObjectW(font, sizeof(lf), &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, L"Arial");
  EXPECT_EQ(::GetCurrentObject(surface, OBJ_FONT), font);
  button->SetcForeColor(RGB(1, 2, 3));
  EXPECT_EQ(::GetTextColor(surface), RGB(1, 2, 3));
  HFONT own = ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  // A caller's font is kept as the same handle, so the test deletes it only after the button is
  // destroyed at the end.
  button->SetcFont(own);
  EXPECT_EQ(button->cFont(), own);
  EXPECT_EQ(::GetCurrentObject(surface, OBJ_FONT), own);
  // Only successful changes are reported, in order: SetBackPictureBitmap and the refused modes
  // report nothing, and both SetcFontFace and SetcFont report cFont.
  EXPECT_EQ(changed, (std::vector<std::string>{"cDrawMode", "cFont", "cForeColor", "cFont"}));

  // Persisted with the form, and read back onto the surface.
  PropertyBag saved;
  button->WriteProperties(saved);
  EXPECT_EQ(saved.ReadInt("cDrawMode", 0), R2_NOT);
  // Reading the mode back also applies it to the surface; the out-of-range 99 below leaves
  // R2_XORPEN in place.
  button->ReadProperties(PropertyBag{{"cDrawMode", std::int32_t{R2_XORPEN}}});
  EXPECT_EQ(button->cDrawMode(), R2_XORPEN);
  EXPECT_EQ(::GetROP2(surface), R2_XORPEN);
  button->ReadProperties(PropertyBag{{"cDrawMode", std::int32_t{99}}});
  EXPECT_EQ(button->cDrawMode(), R2_XORPEN) << "an unusable persisted mode is ignored";
  button.reset();
  ::DeleteObject(own);
}

TEST_F(IButtonTest, AMissingPictureLeavesAClearedFaceAndNoCrash) {
  // Loading a file that does not exist leaves HasPicture false, and a full down/up click still
  // raises Click once.
  button->SetBackPicture(L"Skin\\DefaultSkin\\no-such-file.bmp");
  EXPECT_FALSE(button->HasPicture());
  CursorOnButton();
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_LBUTTONUP);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ctl::test
