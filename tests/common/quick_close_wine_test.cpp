// Windows closed and tips hidden without the display's wait must still leave
// the screen as a plain hide or destroy does: nothing of them stays drawn,
// and what lay beneath shows again. Checked by the screen's pixels.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "message_pump.h"
#include "quick_close.h"

namespace zuvo {
namespace {

// Each test paints a full-screen window of one flat colour, puts a window, tooltip or message box
// over it, closes or hides that through DestroyTopLevelNow, HideWithoutWait or MessageBoxNow, and
// then reads the real screen pixel where it stood, which must be the backdrop colour again. The
// fixture creates the backdrop in SetUp and destroys it in TearDown. Settle pumps messages before
// every pixel read so that pending painting has run. Because GetPixel reads the live desktop,
// anything else drawn over these points changes the result.
constexpr COLORREF kBackdrop = RGB(200, 30, 30);

// Reads through the screen DC, so the colour is whatever is actually on the display at that point,
// not what any one window holds.
COLORREF ScreenPixel(POINT p) {
  HDC screen = ::GetDC(nullptr);
  const COLORREF c = ::GetPixel(screen, p.x, p.y);
  ::ReleaseDC(nullptr, screen);
  return c;
}
// Integer midpoint, e.g. a rectangle from 140 to 340 gives 240.
POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// The predicate never returns true, so each call pumps for the whole timeout of 400.
void Settle() { PumpMessagesUntil([] { return false; }, 400); }

// The class background brush makes DefWindowProcW erase the window to one flat colour. If the
// class name is already registered, RegisterClassW fails and CreateWindowExW uses the class that
// exists.
HWND Plain(const wchar_t* name, COLORREF colour, int x, int y, int w, int h) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = ::CreateSolidBrush(colour);
  wc.lpszClassName = name;
  ::RegisterClassW(&wc);
  HWND window = ::CreateWindowExW(0, name, name, WS_POPUP, x, y, w, h, nullptr, nullptr, wc.hInstance, nullptr);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  ::UpdateWindow(window);
  return window;
}

struct QuickCloseTest : ::testing::Test {
  void SetUp() override {
    // ICC_WIN95_CLASSES includes the tooltip class that the tip test creates.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    // The whole screen: a message box goes to its middle.
    backdrop = Plain(L"QuickCloseBackdrop", kBackdrop, 0, 0, ::GetSystemMetrics(SM_CXSCREEN),
                     ::GetSystemMetrics(SM_CYSCREEN));
    // The backdrop must be painted before any test compares pixels against it.
    Settle();
  }
  void TearDown() override { ::DestroyWindow(backdrop); }
  HWND backdrop = nullptr;
};

TEST_F(QuickCloseTest, ADestroyedWindowLeavesWhatLayBeneath) {
  HWND top = Plain(L"QuickCloseTop", RGB(20, 40, 220), 140, 140, 200, 120);
  Settle();
  RECT where{};
  ::GetWindowRect(top, &where);
  // Without this check, a window that never drew would pass the final comparison trivially.
  ASSERT_NE(ScreenPixel(Centre(where)), kBackdrop) << "the window is not on the screen";
  DestroyTopLevelNow(top);
  Settle();
  EXPECT_FALSE(::IsWindow(top));
  // The area the destroyed window covered must have been repainted from the backdrop.
  EXPECT_EQ(ScreenPixel(Centre(where)), kBackdrop);
}

TEST_F(QuickCloseTest, AHiddenTipLeavesNothingDrawn) {
  HWND tip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // Called before any tool is added or the tip is shown; the loop below then checks each later
  // deactivation.
  HideWithoutWait(tip);
  wchar_t text[] = L"全屏 full screen";
  TOOLINFOW ti{};
  // TTTOOLINFOW_V1_SIZE is the original TOOLINFO layout, which both versions of comctl32 accept.
  ti.cbSize = TTTOOLINFOW_V1_SIZE;
  // With these flags the tip is placed and shown only by TTM_TRACKPOSITION and TTM_TRACKACTIVATE
  // at the given screen point, not by hovering.
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  ti.hwnd = backdrop;
  ti.uId = 1;
  ti.lpszText = text;
  ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  for (int round = 0; round < 2; ++round) {  // the tip can be shown again after a hide
    ::SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(200, 200));
    ::SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    Settle();
    RECT where{};
    ::GetWindowRect(tip, &where);
    ASSERT_TRUE(::IsWindowVisible(tip));
    // Guards against a tip that is visible in name but drawn nowhere, which would make the later
    // equality meaningless.
    ASSERT_NE(ScreenPixel(Centre(where)), kBackdrop) << "the tip is not on the screen";
    ::SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    Settle();
    EXPECT_FALSE(::IsWindowVisible(tip));
    // The round number is streamed so a failure shows whether the first or the repeated show left
    // pixels behind.
    EXPECT_EQ(ScreenPixel(Centre(where)), kBackdrop) << round;
  }
  ::DestroyWindow(tip);
}

// Filled by the timer callback, because the test is blocked inside MessageBoxNow while the box is
// open.
RECT gBox{};
// A thread timer with no window still fires inside the box's modal loop; it kills itself so it
// runs once, takes the active window as the box, records its rectangle and posts IDOK to close it.
void CALLBACK PressOk(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  HWND box = ::GetActiveWindow();
  ::GetWindowRect(box, &gBox);
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(QuickCloseTest, AMessageBoxAnswersAndLeavesWhatLayBeneath) {
  gBox = RECT{};
  ::SetTimer(nullptr, 0, 600, PressOk);
  // Returns only after the box has closed; IDOK is expected because that is the command PressOk
  // posts.
  EXPECT_EQ(MessageBoxNow(backdrop, L"收藏成功", L"Zuvo盒子", MB_OK), IDOK);
  Settle();
  // Proves the callback ran and recorded a non-empty rectangle before the pixels are checked.
  ASSERT_GT(gBox.right, gBox.left);
  EXPECT_EQ(ScreenPixel(Centre(gBox)), kBackdrop);
  // A point just inside the top-left corner checks the frame and caption area as well as the
  // middle.
  EXPECT_EQ(ScreenPixel(POINT{gBox.left + 8, gBox.top + 8}), kBackdrop);
}

}  // namespace
}  // namespace zuvo
