/*
 * Checks cSetStyle on real windows: the style word it leaves on a form, the CloseClick signal,
 * maximising to a work area and restoring, and mouse resizing from the edges. Each case builds a
 * TestWindow, connects counters to the style's signals, and calls SetWindowStyle before sending
 * messages, since the signals and handling only take effect after that call. workArea is swapped
 * for a fixed lambda so the results do not depend on the desktop the tests run on. The last case
 * checks GetTaskbarHeight on a display with no taskbar.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/win32/set_style.h"
#include "test_window.h"

namespace ctl::test {
namespace {

// Screen rectangle of the window, used to compare positions before and after a style action.
RECT RectOf(HWND h) {
  RECT r;
  ::GetWindowRect(h, &r);
  return r;
}

TEST(cSetStyle, StyleWordIsBorderlessAndCloseClickIsExact) {
  TestWindow form(false, 100, 100, 300, 200, WS_OVERLAPPEDWINDOW);
  cSetStyle style;
  int closes = 0;
  style.CloseClick.connect([&] { ++closes; });
  style.SetWindowStyle(form.hwnd());
  // The visibility and clipping bits are masked off, so the comparison with the constant is exact
  // for every other bit of the style.
  EXPECT_EQ(::GetWindowLongW(form.hwnd(), GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS), 0xA0000);
  // Clearing the counts first makes the WM_SYSCOMMAND count below cover only the message sent
  // next.
  form.Reset();
  ::SendMessageW(form.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(closes, 1);
  // CloseClick fires without consuming the command: the form's procedure still counts it once.
  EXPECT_EQ(form.Count(WM_SYSCOMMAND), 1) << "the message still reaches the form";
  ::SendMessageW(form.hwnd(), WM_SYSCOMMAND, SC_CLOSE + 1, 0);
  // Any other system command code must leave the close counter at 1.
  EXPECT_EQ(closes, 1);
}

TEST(cSetStyle, MaximiseFillsTheWorkAreaAndRestoresExactly) {
  TestWindow form(true, 123, 77, 311, 207);
  cSetStyle style;
  // The injected work area replaces the real desktop query, so the maximised rectangle is known in
  // advance.
  style.workArea = [] { return Edges{0, 40, 1000, 700}; };  // a taskbar at the top
  style.SetWindowStyle(form.hwnd());
  const RECT before = RectOf(form.hwnd());
  // CallWindowStateChange toggles the state and returns true when it has just maximised.
  EXPECT_TRUE(style.CallWindowStateChange());
  RECT r = RectOf(form.hwnd());
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 1000);
  EXPECT_EQ(r.bottom, 700);
  // While maximised a press on an edge starts no resize.
  int sizes = 0;
  style.MouseSize.connect([&](std::int32_t) { ++sizes; });
  ::SetCursorPos(999, 300);
  ::SendMessageW(form.hwnd(), WM_MOUSEMOVE, 0, 0);
  ::SendMessageW(form.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  // The cursor at x 999 lies on the right edge of the 0..1000 maximised window, yet no capture is
  // taken and MouseSize stays silent.
  EXPECT_NE(::GetCapture(), form.hwnd());
  EXPECT_EQ(sizes, 0);
  ::SendMessageW(form.hwnd(), WM_LBUTTONUP, 0, 0);
  // A settings change re-fits.
  style.workArea = [] { return Edges{0, 0, 900, 600}; };
  ::SendMessageW(form.hwnd(), WM_SETTINGCHANGE, 0, 0);
  // WM_SETTINGCHANGE re-reads workArea while maximised, so the right side moves from 1000 to 900.
  EXPECT_EQ(RectOf(form.hwnd()).right, 900);
  // The second toggle returns false, meaning the window was restored.
  EXPECT_FALSE(style.CallWindowStateChange());
  r = RectOf(form.hwnd());
  // The restored rectangle is the one saved before maximising, even though a re-fit happened in
  // between.
  EXPECT_EQ(r.left, before.left);
  EXPECT_EQ(r.top, before.top);
  EXPECT_EQ(r.right, before.right);
  EXPECT_EQ(r.bottom, before.bottom);
}

TEST(cSetStyle, SettingChangeWhileNotMaximisedMovesNothing) {
  TestWindow form(true, 120, 90, 300, 200);
  cSetStyle style;
  int changes = 0;
  style.SettingChange.connect([&] { ++changes; });
  style.SetWindowStyle(form.hwnd());
  const RECT before = RectOf(form.hwnd());
  ::SendMessageW(form.hwnd(), WM_SETTINGCHANGE, 0, 0);
  // SettingChange is raised once per WM_SETTINGCHANGE even when no re-fit is done.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(RectOf(form.hwnd()).left, before.left);
  EXPECT_EQ(RectOf(form.hwnd()).right, before.right);
}

TEST(cSetStyle, EdgeResizeAndLosingTheCaptureMidway) {
  TestWindow form(true, 100, 100, 300, 200);
  cSetStyle style;
  // A 50 x 40 minimum limits how far a drag can shrink the window.
  style.SetMinimumSize({50, 40});
  std::vector<std::int32_t> edges;
  style.MouseSize.connect([&](std::int32_t e) { edges.push_back(e); });
  style.SetWindowStyle(form.hwnd());
  // Right edge: x 399 (the rectangle's right is 400).
  ::SetCursorPos(398, 200);
  ::SendMessageW(form.hwnd(), WM_MOUSEMOVE, 0, 0);
  // Hovering near the right edge reports edge code 2 through MouseSize before any button is
  // pressed.
  ASSERT_EQ(edges, std::vector<std::int32_t>{2});
  ::SendMessageW(form.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(::GetCapture(), form.hwnd());
  ::SetCursorPos(450, 220);
  ::SendMessageW(form.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
  ::SendMessageW(form.hwnd(), WM_LBUTTONUP, 0, 0);
  RECT r = RectOf(form.hwnd());
  // The form starts at 100..400 horizontally; dragging to x 450 moves only the right side there.
  EXPECT_EQ(r.right, 450) << "only the right side follows";
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.bottom, 300);
  // Releasing the button ends the drag and gives up the capture.
  EXPECT_NE(::GetCapture(), form.hwnd());

  // Capture lost mid-resize: the outline goes, the window stays.
  ::SetCursorPos(449, 200);
  ::SendMessageW(form.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ::SetCursorPos(600, 200);
  ::SendMessageW(form.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
  ::ReleaseCapture();
  ::SendMessageW(form.hwnd(), WM_LBUTTONUP, 0, 0);
  // After ReleaseCapture mid-drag the release does not apply the x 600 position, so the right side
  // stays at 450.
  EXPECT_EQ(RectOf(form.hwnd()).right, 450);
  // Past the opposite edge the window keeps its minimum width.
  ::SetCursorPos(449, 200);
  ::SendMessageW(form.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  ::SetCursorPos(0, 200);
  ::SendMessageW(form.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
  ::SendMessageW(form.hwnd(), WM_LBUTTONUP, 0, 0);
  r = RectOf(form.hwnd());
  EXPECT_EQ(r.left, 100);
  // Dragging to x 0, past the left side, leaves left at 100 and clamps the width to the 50
  // minimum, so right is 150.
  EXPECT_EQ(r.right, 150);
}

TEST(cSetStyle, EndingInsideCloseClickIsSafe) {
  TestWindow form(false, 100, 100, 300, 200);
  auto style = std::make_unique<cSetStyle>();
  // The handler destroys the style object while its own close handling is still running.
  style->CloseClick.connect([&] { style.reset(); });
  style->SetWindowStyle(form.hwnd());
  ::SendMessageW(form.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(style, nullptr);
  // Afterwards the form's own procedure still answers WM_USER + 3 with its value, so message
  // handling keeps working after the style object is gone.
  EXPECT_EQ(::SendMessageW(form.hwnd(), WM_USER + 3, 0, 0), TestWindow::kOwnAnswer + 3);
}

TEST(GetTaskbarHeight, XvfbHasNoTaskbar) { EXPECT_EQ(GetTaskbarHeight(), 0); }

}  // namespace
}  // namespace ctl::test
