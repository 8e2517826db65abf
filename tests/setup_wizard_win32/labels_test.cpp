/*
 * Checks that the wizard's labels repaint cleanly on a real screen and that FitWrappedText trims
 * text to a box. The fixture opens a visible container window and pumps its paint messages. It
 * then counts pixels that differ from the button-face colour, which is how each test shows that
 * old text was erased or new text was drawn. The last test needs no window: it measures the
 * trimmed text with DrawTextW on a memory DC.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/win32/handles.h"
#include "setup/wizard/win32/wizard_controls.h"

namespace zuvo::setup {
namespace {

// A visible form-coloured container holding one label.
class LabelHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window must be visible, because Pixel reads what the screen shows through a window DC
    // and not what the window would paint off screen.
    host_ = ::CreateWindowExW(0, ContainerClass(), L"labels", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 300, 120, nullptr,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host_);
  }
  void TearDown() override { ::DestroyWindow(host_); }

  void Settle() {
    // Five rounds of forced repaint, message draining and a 20 ms pause give deferred
    // invalidations and posted messages time to reach the screen before any pixel is read.
    for (int i = 0; i < 5; ++i) {
      ::RedrawWindow(host_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
      ::Sleep(20);
    }
  }
  // Pixels of the host as the screen shows them.
  COLORREF Pixel(int x, int y) {
    WindowDc dc(host_);
    return ::GetPixel(dc.get(), x, y);
  }
  // Counts pixels that are not COLOR_BTNFACE in the half-open rectangle [left, right) x [top,
  // bottom); RECT{10, 10, 30, 26} scans 20 x 16 = 320 pixels.
  int InkIn(RECT r) {
    int ink = 0;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ink += Pixel(x, y) != face;
    return ink;
  }

  HWND host_ = nullptr;
};

TEST_F(LabelHost, TextChangedTwiceLeavesNoTraceOfTheOld) {
  HWND label = CreateLabel(host_, 1, 10, 10, 260, 16, L"WWWWWWWWWWWWWWWWWWWW", kLabelPlain);
  Settle();
  const RECT tail{120, 10, 270, 26};  // where only the long text had ink
  ASSERT_GT(InkIn(tail), 20) << "the long text should have drawn there";
  // The text changes twice before the check, so the final short text must also clear what the
  // middle text left behind.
  SetLabelText(label, L"MMMMMMMMMMMMMMMMMM");
  Settle();
  SetLabelText(label, L"i");
  Settle();
  // Only the first glyph of "i" may leave ink, so the tail from x 120 must be back to the plain
  // face colour.
  EXPECT_EQ(InkIn(tail), 0);
  EXPECT_GT(InkIn(RECT{10, 10, 30, 26}), 0);
}

TEST_F(LabelHost, AutoSizeLabelShrinkingUncoversClean) {
  // The zero width and height leave the size to the label, which is why the test compares client
  // rectangles before and after the text changes.
  HWND label = CreateLabel(host_, 2, 10, 40, 0, 0, L"100%", kLabelPlain, 290);
  Settle();
  RECT before;
  ::GetClientRect(label, &before);
  SetLabelText(label, L"WWWWWWWWWWWW");
  Settle();
  SetLabelText(label, L"1%");
  Settle();
  RECT after;
  ::GetClientRect(label, &after);
  // The "1%" label may be no wider than the "100%" label was.
  EXPECT_LT(after.right, before.right + 1);
  // The label sits at x 10, so this strip starts one pixel past its new right edge; any ink there
  // would be left over from the wider "WWWWWWWWWWWW" text.
  EXPECT_EQ(InkIn(RECT{10 + after.right + 1, 40, 200, 54}), 0);
}

TEST(LabelFit, LongTextStaysInsideItsBoxAndEndsInAnEllipsis) {
  UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  SelectGuard font(dc.get(), Fonts().normal);
  std::wstring text;
  // Forty repetitions of the sentence far exceed a 120 x 28 box, so the text must be cut.
  for (int i = 0; i < 40; ++i) text += L"安装程序正在进行安装操作 ";
  const std::wstring fitted = FitWrappedText(dc.get(), text, 120, 28);
  ASSERT_FALSE(fitted.empty());
  EXPECT_EQ(fitted.back(), L'…');
  EXPECT_LT(fitted.size(), text.size());
  // bottom starts at 0; DT_CALCRECT grows it to the height the wrapped text needs at width 120,
  // and that height must not exceed 28.
  RECT r{0, 0, 120, 0};
  ::DrawTextW(dc.get(), fitted.c_str(), static_cast<int>(fitted.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  EXPECT_LE(r.bottom, 28);
  // Text that already fits must come back unchanged, without an ellipsis.
  EXPECT_EQ(FitWrappedText(dc.get(), L"short", 120, 28), L"short");
}

}  // namespace
}  // namespace zuvo::setup
