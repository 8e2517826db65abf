/*
 * Checks the uTab strip's layout, painting, mouse handling, page hosting and tooltip with a
 * CountingSkin that fills each cell with a solid colour chosen by its source column and counts
 * every skin call. Colours read from the strip's off-screen buffer therefore show which kind of
 * cell was drawn where and in what order. The fixture puts a 400 px strip at the top of a host
 * window with a container child below it, and each Page is created as a captioned popup that the
 * strip is expected to re-parent into the container. Nothing is laid out or painted until
 * LockReDraw(false), so most cases call it right after adding pages.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/win32/utab.h"
#include "test_window.h"

namespace ctl::test {
namespace {

constexpr COLORREF kNormal = RGB(200, 0, 0);
constexpr COLORREF kHover = RGB(0, 200, 0);
constexpr COLORREF kSelected = RGB(0, 0, 200);
constexpr COLORREF kBackground = RGB(250, 250, 100);

// A skin that fills cells with one colour per cell kind and counts calls.
struct CountingSkin : ITabSkin {
  // Points at the fixture's skinCalls, so the count stays readable after the skin is handed to the
  // strip.
  int* calls;
  explicit CountingSkin(int* counter) : calls(counter) {}
  static void Fill(HDC dc, int x, int y, int w, int h, COLORREF c) {
    RECT r{x, y, x + w, y + h};
    HBRUSH b = ::CreateSolidBrush(c);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
  }
  void Background(HDC dc, int w, int h, bool) override {
    ++*calls;
    Fill(dc, 0, 0, w, h, kBackground);
  }
  void Cell(HDC dc, int x, int y, int w, int h, int cellX, int, int, bool) override {
    ++*calls;
    // cellX is the source column of the cell image: 245 for selected, 123 for hover, anything else
    // counts as normal.
    Fill(dc, x, y, w, h, cellX == 245 ? kSelected : cellX == 123 ? kHover : kNormal);
  }
  // Draws nothing, so close buttons never change the colours read back.
  void CloseButton(HDC, int, int, int, bool) override { ++*calls; }
};

class Page : public ITabForm {
 public:
  // The container handle is unused; the page starts as a top-level captioned popup, which lets the
  // tests see the strip turn it into a child.
  explicit Page(HWND container) {
    hwnd_ = ::CreateWindowExW(0, L"STATIC", L"page", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
    (void)container;
  }
  ~Page() {
    // If the item still points at this page, it is told to forget it before the page goes away.
    if (item_ && item_->Form() == this) item_->ForgetForm();
    if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  }
  WindowHandle hWnd() const override { return reinterpret_cast<WindowHandle>(hwnd_); }
  void Initialize(IuTab&, const std::shared_ptr<CTabItem>& item) override { item_ = item; }
  // Counts unloads and destroys the window; hwnd_ is cleared so the destructor does not destroy it
  // again.
  void Unload() override {
    ++unloads;
    item_.reset();
    ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  HWND window() const { return hwnd_; }
  int unloads = 0;

 private:
  HWND hwnd_ = nullptr;
  std::shared_ptr<CTabItem> item_;
};

// A host window with a 400 px strip at (0, 0) and a container below it.
class UTabTest : public ::testing::Test {
 protected:
  TestWindow host{true, 50, 50, 420, 300};
  // Child of the host at y 40, 400 x 200, under the strip.
  HWND container = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 40, 400, 200, host.hwnd(), nullptr,
                                     nullptr, nullptr);
  int skinCalls = 0;
  std::vector<std::unique_ptr<Page>> pages;  // outlive the strip
  std::unique_ptr<uTab> strip;
  int backgrounds = 0;

  void SetUp() override {
    strip = uTab::Create(host.hwnd(), 0, 0, 400, nullptr, std::make_unique<CountingSkin>(&skinCalls));
    ASSERT_NE(strip, nullptr);
    strip->SethContainerWnd(container);
    // Counts OnDrawBackground raises, so tests can see when the background was repainted.
    strip->OnDrawBackground.connect([this](HDC, std::int32_t, std::int32_t, bool&) { ++backgrounds; });
  }
  void TearDown() override { strip.reset(); }
  Page& AddPage() {
    pages.push_back(std::make_unique<Page>(container));
    strip->TabItems().Add(u"标签", *pages.back());
    return *pages.back();
  }
  // Reads the strip's own buffer, not the screen, so the result does not depend on what covers the
  // window.
  COLORREF At(int x, int y) const { return ::GetPixel(strip->StripBuffer(), x, y); }
  LPARAM Pt(int x, int y) const { return MAKELPARAM(x, y); }
  // Strip x of tab i's middle and close button (first look, 108 px tabs from 40 + 14).
  static int Middle(int i) { return 40 + 14 + 108 * i + 40; }
  static int Close(int i) { return 40 + 14 + 108 * (i + 1) - 18; }
};

TEST_F(UTabTest, NothingIsPaintedBeforeLockReDrawFalse) {
  AddPage();
  AddPage();
  EXPECT_EQ(skinCalls, 0);
  // Before LockReDraw(false) no layout has run, so every Left is still 0.
  EXPECT_EQ(strip->TabItems().Item(std::int32_t{1})->Left(), 0) << "not laid out yet";
  strip->LockReDraw(false);
  EXPECT_GT(skinCalls, 0);
  // Tab 1 starts after the 14 px left border and one 108 px tab: 122.
  EXPECT_EQ(strip->TabItems().Item(std::int32_t{1})->Left(), 14 + 108);
  EXPECT_EQ(strip->Selected(), 0);
}

TEST_F(UTabTest, TheSelectedTabIsDrawnLastOverItsNeighbours) {
  for (int i = 0; i < 3; ++i) AddPage();
  strip->LockReDraw(false);
  strip->SetSelected(1);
  // Row 2 is above the captions. Tab 1 covers [122 - 14, 230] of the tab area; tab 2's cell starts at 230 - 14.
  EXPECT_EQ(At(40 + 14 + 108 + 50, 2), kSelected);
  // Strip x 265 lies in tab 2's left border (area 216..230), which tab 1 covers because the
  // selected tab is painted last.
  EXPECT_EQ(At(40 + 230 - 5, 2), kSelected) << "over the left border of tab 2";
  EXPECT_EQ(At(40 + 122 - 10, 2), kSelected) << "over the right part of tab 0";
  EXPECT_EQ(At(40 + 50, 2), kNormal);
  // x 10 is in the 40 px left margin, where only the background is painted.
  EXPECT_EQ(At(10, 2), kBackground) << "the left margin shows the background";
  // x 399 is past the last tab, whose cell ends at area 338 (strip 378).
  EXPECT_EQ(At(399, 2), kBackground);
}

TEST_F(UTabTest, SelectingByMouseBringsThePageForward) {
  for (int i = 0; i < 3; ++i) AddPage();
  strip->LockReDraw(false);
  ::SendMessageW(reinterpret_cast<HWND>(strip->hWnd()), WM_LBUTTONDOWN, MK_LBUTTON, Pt(Middle(2), 12));
  ::SendMessageW(reinterpret_cast<HWND>(strip->hWnd()), WM_LBUTTONUP, 0, Pt(Middle(2), 12));
  EXPECT_EQ(strip->Selected(), 2);
  HWND page = pages[2]->window();
  // The selected page is re-parented into the container, sized to its 400 px width, and loses its
  // caption while gaining WS_CHILD.
  EXPECT_EQ(::GetParent(page), container);
  EXPECT_TRUE(::IsWindowVisible(page));
  RECT rc;
  ::GetWindowRect(page, &rc);
  EXPECT_EQ(rc.right - rc.left, 400);
  EXPECT_EQ(::GetWindowLongW(page, GWL_STYLE) & (WS_CAPTION | WS_CHILD), WS_CHILD);
  // The container's resize refits the selected page.
  ::MoveWindow(container, 0, 40, 300, 150, TRUE);
  ::GetWindowRect(page, &rc);
  // Resizing the container to 300 x 150 resizes the selected page to match.
  EXPECT_EQ(rc.right - rc.left, 300);
  EXPECT_EQ(rc.bottom - rc.top, 150);
}

TEST_F(UTabTest, ReleaseOverTheHoveredCloseButtonRemovesAndUnloads) {
  for (int i = 0; i < 3; ++i) AddPage();
  strip->LockReDraw(false);
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  std::vector<std::int32_t> asked;
  bool cancel = true;
  // The handler records the index and sets the cancel flag the strip passes in.
  strip->OnItemColose.connect([&](std::int32_t index, bool& c) {
    asked.push_back(index);
    c = cancel;
  });
  ::SendMessageW(h, WM_MOUSEMOVE, 0, Pt(Close(1), 12));
  ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Pt(Middle(0), 12));
  // Reset just before the release so only the release's background repaint is counted.
  backgrounds = 0;
  ::SendMessageW(h, WM_LBUTTONUP, 0, Pt(Close(1), 12));
  // The press was over tab 0's middle, but releasing over the hovered close button of tab 1 asks
  // to close tab 1.
  EXPECT_EQ(asked, std::vector<std::int32_t>{1});
  EXPECT_EQ(strip->TabItems().Count(), 3) << "Cancel keeps the tab";
  EXPECT_EQ(backgrounds, 1) << "every left release repaints the background";
  cancel = false;
  ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Pt(Close(1), 12));
  ::SendMessageW(h, WM_LBUTTONUP, 0, Pt(Close(1), 12));
  EXPECT_EQ(strip->TabItems().Count(), 2);
  // Only the removed tab's page is unloaded.
  EXPECT_EQ(pages[1]->unloads, 1);
  EXPECT_EQ(pages[0]->unloads + pages[2]->unloads, 0);
}

TEST_F(UTabTest, AHandlerThatDestroysTheStripStopsItSafely) {
  AddPage();
  strip->LockReDraw(false);
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  int raised = 0;
  // The handler destroys the strip while the strip is still dispatching WM_LBUTTONDOWN.
  strip->OnMouseRada.connect([&](std::int32_t, std::int16_t, std::int16_t, float, float) {
    ++raised;
    strip.reset();
  });
  ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Pt(Middle(0), 12));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(strip, nullptr);
  // The strip's window is destroyed with the object.
  EXPECT_FALSE(::IsWindow(h));
}

TEST_F(UTabTest, ANarrowStripWithManyTabsDrawsWithoutFailing) {
  for (int i = 0; i < 12; ++i) AddPage();
  strip->LockReDraw(false);
  // At 60 px wide the tab area is 60 - 40 - 14 = 6 px for 12 tabs, so each tab's width is zero or
  // less; hover, press and release must still be handled.
  strip->Move(0, 0, 60);
  EXPECT_LE(strip->Model().TabWidth(), 0);
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  ::SendMessageW(h, WM_MOUSEMOVE, 0, Pt(50, 12));
  ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Pt(50, 12));
  ::SendMessageW(h, WM_LBUTTONUP, 0, Pt(50, 12));
  strip->Move(0, 0, 30);  // narrower than the left margin: no tab area at all
  strip->Refresh();
  EXPECT_EQ(strip->TabItems().Count(), 12);
}

TEST_F(UTabTest, PropertiesAndDoubleClickReplay) {
  PropertyBag bag;
  strip->WriteProperties(bag);
  // WriteProperties writes exactly these three keys, in this order.
  EXPECT_EQ(bag.WrittenKeys(), (std::vector<std::string>{"TabStyle", "TabLeftSize", "TabRightSize"}));
  for (int i = 0; i < 2; ++i) AddPage();
  strip->LockReDraw(false);
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  // A value that no tab index or -1 sentinel could produce, so an unset result is visible.
  std::int32_t dblIndex = -9;
  strip->OnDblClick.connect([&](std::int32_t index, std::int16_t, std::int16_t, float, float) { dblIndex = index; });
  ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Pt(Middle(1), 12));
  ::SendMessageW(h, WM_LBUTTONUP, 0, Pt(Middle(1), 12));
  ::SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, Pt(Middle(1), 12));
  // The double click reports the tab under its own point, index 1.
  EXPECT_EQ(dblIndex, 1) << "the double click hit-tests where the user clicked";
}

// Reads a w x h area row by row, for exact comparison of two paints.
std::vector<COLORREF> Pixels(HDC dc, int w, int h) {
  std::vector<COLORREF> all;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) all.push_back(::GetPixel(dc, x, y));
  }
  return all;
}

TEST_F(UTabTest, AHoverRepaintEqualsAFullRepaint) {
  for (int i = 0; i < 4; ++i) AddPage();
  strip->LockReDraw(false);
  strip->SetSelected(2);
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  // Hover over tab 1's middle, tab 1's close button, tab 3, the selected tab 2, and x 5 in the
  // margin where no tab is.
  for (int x : {Middle(1), Close(1), Middle(3), Middle(2), 5}) {
    skinCalls = 0;
    ::SendMessageW(h, WM_MOUSEMOVE, 0, Pt(x, 12));
    const int partialCalls = skinCalls;
    const auto partial = Pixels(strip->StripBuffer(), 400, 25);
    skinCalls = 0;
    strip->PaintTabs(false);
    EXPECT_EQ(Pixels(strip->StripBuffer(), 400, 25), partial) << "x " << x;
    // The hover repaint must produce the same pixels as the full PaintTabs(false) while making
    // fewer skin calls.
    EXPECT_LT(partialCalls, skinCalls) << "the hover repaint draws less, x " << x;
  }
}

// The strip's tooltip window (pop-ups are owned by the top level) and its text.
HWND TipOf(HWND strip) {
  HWND tip = nullptr;
  for (HWND w = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w != nullptr;
       w = ::FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
    if (::GetWindow(w, GW_OWNER) == ::GetAncestor(strip, GA_ROOT)) tip = w;
  }
  return tip;
}
// Queries the text of the tool whose window and id are both the strip's handle, into a
// 64-character buffer.
std::wstring TipText(HWND tip, HWND strip) {
  wchar_t text[64] = {};
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = strip;
  ti.uId = reinterpret_cast<UINT_PTR>(strip);
  ti.lpszText = text;
  ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
  return text;
}

TEST_F(UTabTest, TooltipTextIsSetAndUpdated) {
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  strip->SetToolTipText(L"游戏标签");
  strip->SetToolTipText(L"第二个提示");
  HWND tip = TipOf(h);
  ASSERT_NE(tip, nullptr);
  // Setting the text twice updates the one tool instead of adding a second.
  EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(TipText(tip, h), L"第二个提示");
}

// The mouse rests where a tab is about to arrive (another program hands it
// over); nothing moves before the click.
TEST_F(UTabTest, ATabArrivingUnderTheRestingMouseClosesOnTheFirstClick) {
  for (int i = 0; i < 2; ++i) AddPage();
  strip->LockReDraw(false);
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  ::SetWindowPos(host.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Close(2) is where a third tab's close button will appear; with two tabs nothing is there yet.
  POINT rest{Close(2), 12};
  ::ClientToScreen(h, &rest);
  ASSERT_TRUE(::SetCursorPos(rest.x, rest.y));
  // Pumping lets the system mouse messages for the new cursor position reach the strip.
  Pump(300);
  ASSERT_EQ(strip->Model().Hover(), kHitNone) << "no tab there yet";
  std::vector<std::int32_t> asked;
  strip->OnItemColose.connect([&](std::int32_t index, bool&) { asked.push_back(index); });
  AddPage();
  // Adding the tab updates the hover from the resting cursor, without any mouse movement.
  EXPECT_EQ(strip->Model().Hover(), 2) << "the new tab lies under the mouse";
  ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Pt(Close(2), 12));
  ::SendMessageW(h, WM_LBUTTONUP, 0, Pt(Close(2), 12));
  EXPECT_EQ(asked, std::vector<std::int32_t>{2});
  // Closing tab 2 leaves two tabs.
  EXPECT_EQ(strip->TabItems().Count(), 2);
  // The tab that was closed slid nothing under the mouse: no tab is hovered.
  EXPECT_EQ(strip->Model().Hover(), kHitNone);
}

TEST_F(UTabTest, RemovingATabTakesItsTipTextAway) {
  for (int i = 0; i < 3; ++i) AddPage();
  strip->LockReDraw(false);
  HWND h = reinterpret_cast<HWND>(strip->hWnd());
  // The cursor is moved off the strip so the tip is not being shown for a hovered tab.
  ASSERT_TRUE(::SetCursorPos(0, 0));  // away from the strip
  Pump(100);
  strip->SetToolTipText(L"网页游戏 tip2");
  HWND tip = TipOf(h);
  ASSERT_NE(tip, nullptr);
  ASSERT_EQ(TipText(tip, h), L"网页游戏 tip2");
  ASSERT_TRUE(strip->TabItems().Remove(IndexArg{std::int32_t{1}}, true));
  // Removing a tab empties the tip text and hides the tip window.
  EXPECT_EQ(TipText(tip, h), L"") << "a tip still waiting to show would name the removed tab";
  EXPECT_FALSE(::IsWindowVisible(tip));
}

// Where the library cannot be loaded, the skin's three drawing calls leave the bitmap untouched,
// so the pixel stays white.
TEST(StbTabSkin, AMissingLibraryDrawsNothing) {
  auto skin = MakeStbTabSkin(L"C:\\no such folder\\");
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 50, 30);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  RECT all{0, 0, 50, 30};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  skin->Background(dc, 50, 30, false);
  skin->Cell(dc, 0, 0, 50, 25, 1, 122, 25, false);
  skin->CloseButton(dc, 5, 5, 379, false);
  EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(255, 255, 255));
  ::SelectObject(dc, old);
  ::DeleteObject(bmp);
  ::DeleteDC(dc);
}

}  // namespace
}  // namespace ctl::test
