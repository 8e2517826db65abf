/*
 * Tests the mdlTabAPI drawing helpers: memory DCs made and freed by CreateMemDC and DeleteMemDC
 * and held in MemDc, and StretchGridBlt, which keeps fixed-width left and right borders while
 * stretching the middle. It also tests TransBlt, ModifyStyle and DrawTextInRect. GdiWatch replaces
 * the table of GDI calls that the helpers use, returned by Gdi(), with recording wrappers. The
 * tests can then check that every screen DC, memory DC and bitmap taken is given back, including
 * on failure paths forced by making the n-th memory-DC creation fail. Pixel checks use a synthetic
 * cell made of known colour stripes.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "controls/win32/mdl_tab_api.h"
#include "test_window.h"
#include "zuvo/app_error.h"

namespace ctl::test {
namespace {

using namespace mdlTabAPI;

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 210);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(90, 90, 90);

// Each call creates and deletes its own brush, so no brush outlives it.
void Fill(HDC dc, int x, int y, int w, int h, COLORREF c) {
  RECT r{x, y, x + w, y + h};
  HBRUSH b = ::CreateSolidBrush(c);
  ::FillRect(dc, &r, b);
  ::DeleteObject(b);
}

// A 60 x 20 cell: 14 px red left border, green middle, 14 px blue right border,
// and a magenta block in the middle's top rows.
MemDc MakeCell() {
  // Across the width, 0-13 is the left border, 14-45 the middle and 46-59 the right border; only
  // the middle has magenta, in rows 0-4.
  MemDc cell(CreateMemDC(60, 20));
  Fill(cell.get(), 0, 0, 14, 20, kRed);
  Fill(cell.get(), 14, 0, 32, 20, kGreen);
  Fill(cell.get(), 46, 0, 14, 20, kBlue);
  Fill(cell.get(), 14, 0, 32, 5, kMagenta);
  return cell;
}

TEST(MdlTabApi, CreateMemDCFailsWithNumberZeroAndAChineseDescription) {
  try {
    (void)CreateMemDC(0, 10);
    FAIL() << "no error";
  } catch (const zuvo::AppException& e) {
    EXPECT_EQ(e.error().number, 0u);
    EXPECT_EQ(e.error().message, "CreateCompatibleBitmap调用失败");
  }
}

TEST(MdlTabApi, DeleteMemDCFreesTheDcAndItsBitmap) {
  HDC dc = CreateMemDC(32, 16);
  HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
  ASSERT_EQ(::GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  // DeleteMemDC also deletes the bitmap selected into the DC: afterwards GetObjectType returns 0
  // for both handles, and a null DC is accepted without effect.
  DeleteMemDC(dc);
  EXPECT_EQ(::GetObjectType(bitmap), 0u);
  EXPECT_EQ(::GetObjectType(dc), 0u);
  DeleteMemDC(nullptr);  // ignored
}

// Watches the handles the memory-DC routines make through their GDI calls;
// `failAt` makes the n-th memory DC (1-based) fail to be created.
class GdiWatch {
 public:
  // The wrappers are static and reach the watch through the single static active_, so only one
  // GdiWatch may be alive at a time; copying is deleted for the same reason.
  explicit GdiWatch(int failDcAt = 0) : saved_(Gdi()), failDcAt_(failDcAt) {
    active_ = this;
    Gdi() = {&GetDC_, &ReleaseDC_, &CreateBitmap_, &CreateDC_, &DeleteDC_, &DeleteObject_};
  }
  ~GdiWatch() {
    // The saved table is restored before active_ is cleared, so no wrapper can run with a null
    // active_.
    Gdi() = saved_;
    active_ = nullptr;
  }
  GdiWatch(const GdiWatch&) = delete;
  GdiWatch& operator=(const GdiWatch&) = delete;

  // Everything made is gone: screen DCs released, memory DCs and bitmaps
  // deleted, and the system no longer knows their handles.
  void ExpectNothingLeft() const {
    // Screen DCs are compared by count only: each GetDC that succeeded must be matched by one
    // ReleaseDC.
    EXPECT_EQ(released.size(), screens.size()) << "screen DCs taken and given back";
    for (HDC dc : dcs) {
      // Each memory DC and bitmap must be deleted exactly once and be unknown to the system
      // afterwards, so a double delete fails the check just as a leak does.
      EXPECT_EQ(Count(deletedDcs, dc), 1) << "memory DC " << dc;
      EXPECT_EQ(::GetObjectType(dc), 0u) << "memory DC " << dc << " still exists";
    }
    for (HBITMAP b : bitmaps) {
      EXPECT_EQ(Count(deletedObjects, b), 1) << "bitmap " << b;
      EXPECT_EQ(::GetObjectType(b), 0u) << "bitmap " << b << " still exists";
    }
  }

  std::vector<HDC> screens, released, dcs, deletedDcs;
  std::vector<HBITMAP> bitmaps;
  std::vector<HGDIOBJ> deletedObjects;

 private:
  // The creation wrappers record only handles that were actually made, while the release and
  // delete wrappers record every call.
  static HDC WINAPI GetDC_(HWND w) {
    HDC dc = ::GetDC(w);
    if (dc) active_->screens.push_back(dc);
    return dc;
  }
  static int WINAPI ReleaseDC_(HWND w, HDC dc) {
    active_->released.push_back(dc);
    return ::ReleaseDC(w, dc);
  }
  static HBITMAP WINAPI CreateBitmap_(HDC dc, int w, int h) {
    HBITMAP b = ::CreateCompatibleBitmap(dc, w, h);
    if (b) active_->bitmaps.push_back(b);
    return b;
  }
  static HDC WINAPI CreateDC_(HDC dc) {
    // dcCalls_ counts attempts from 1, so the attempt numbered failDcAt_ returns null without
    // creating anything; the default 0 never matches.
    if (++active_->dcCalls_ == active_->failDcAt_) return nullptr;
    HDC made = ::CreateCompatibleDC(dc);
    if (made) active_->dcs.push_back(made);
    return made;
  }
  static BOOL WINAPI DeleteDC_(HDC dc) {
    active_->deletedDcs.push_back(dc);
    return ::DeleteDC(dc);
  }
  static BOOL WINAPI DeleteObject_(HGDIOBJ o) {
    active_->deletedObjects.push_back(o);
    return ::DeleteObject(o);
  }
  template <typename List, typename H>
  static int Count(const List& list, H h) {
    int n = 0;
    // Both sides are cast to HGDIOBJ, so one template compares lists of HDC or HBITMAP against
    // either handle type.
    for (const auto& x : list) n += reinterpret_cast<HGDIOBJ>(x) == reinterpret_cast<HGDIOBJ>(h) ? 1 : 0;
    return n;
  }
  static inline GdiWatch* active_ = nullptr;
  GdiCalls saved_;
  int failDcAt_ = 0;
  int dcCalls_ = 0;
};

TEST(MdlTabApi, MemoryDcsLeaveNoGdiObjectsBehind) {
  {
    GdiWatch watch;
    for (int i = 0; i < 20; ++i) DeleteMemDC(CreateMemDC(32, 16));
    MemDc cell = MakeCell();
    MemDc target(CreateMemDC(100, 20));
    // Borders of 14 px on each side of the 60-wide cell, with magenta as the transparent colour; a
    // non-zero result means something was drawn.
    ASSERT_NE(StretchGridBlt(target.get(), 0, 0, 100, 20, cell.get(), 0, 0, 60, 20, 14, 0, 14, 0, kMagenta), 0);
    cell.reset();
    target.reset();
    EXPECT_EQ(watch.bitmaps.size(), 23u) << "20 + cell + target + the grid's temporary";
    watch.ExpectNothingLeft();
  }
  // Failures free what was made before them.
  {
    // The first DC creation fails after one bitmap exists, so CreateMemDC makes the bitmap first
    // and must delete it, and release the screen DC, before throwing.
    GdiWatch watch(1);
    EXPECT_THROW((void)CreateMemDC(32, 16), zuvo::AppException);
    ASSERT_EQ(watch.bitmaps.size(), 1u);
    watch.ExpectNothingLeft();
  }
  {
    GdiWatch watch;
    // Here the bitmap itself fails, and the screen DC already fetched must still be given back.
    EXPECT_THROW((void)CreateMemDC(0, 16), zuvo::AppException);
    watch.ExpectNothingLeft();
  }
  {
    GdiWatch watch(1);
    HBITMAP own = ::CreateBitmap(4, 4, 1, 32, nullptr);
    // CreatePictureDC is handed a bitmap it does not own; when its DC fails, it must leave that
    // bitmap alone.
    EXPECT_THROW((void)CreatePictureDC(own), zuvo::AppException);
    watch.ExpectNothingLeft();
    EXPECT_EQ(::GetObjectType(own), static_cast<DWORD>(OBJ_BITMAP)) << "the caller's bitmap stays the caller's";
    ::DeleteObject(own);
  }
}

TEST(MdlTabApi, GridKeepsTheBordersAtEveryWidth) {
  MemDc cell = MakeCell();
  // At offset 10, the left border covers 10-23 and the right border the last 14 pixels: for width
  // 100 that is blue at 96-109, green up to 95, and grey from 110.
  for (int width : {40, 100, 333}) {
    MemDc target(CreateMemDC(400, 20));
    Fill(target.get(), 0, 0, 400, 20, kGrey);
    ASSERT_NE(StretchGridBlt(target.get(), 10, 0, width, 20, cell.get(), 0, 0, 60, 20, 14, 0, 14, 0), 0);
    EXPECT_EQ(::GetPixel(target.get(), 9, 10), kGrey) << width;
    EXPECT_EQ(::GetPixel(target.get(), 10, 10), kRed) << width;
    EXPECT_EQ(::GetPixel(target.get(), 23, 10), kRed) << width;
    EXPECT_EQ(::GetPixel(target.get(), 24, 10), kGreen) << width;
    EXPECT_EQ(::GetPixel(target.get(), 10 + width - 15, 10), kGreen) << width;
    EXPECT_EQ(::GetPixel(target.get(), 10 + width - 14, 10), kBlue) << width;
    EXPECT_EQ(::GetPixel(target.get(), 10 + width - 1, 10), kBlue) << width;
    EXPECT_EQ(::GetPixel(target.get(), 10 + width, 10), kGrey) << width;
  }
}

TEST(MdlTabApi, TransparentColourLeavesTheTargetUnchanged) {
  MemDc cell = MakeCell();
  MemDc target(CreateMemDC(100, 20));
  Fill(target.get(), 0, 0, 100, 20, kGrey);
  StretchGridBlt(target.get(), 0, 0, 100, 20, cell.get(), 0, 0, 60, 20, 14, 0, 14, 0, kMagenta);
  // Pixel (50, 1) falls under the magenta rows of the stretched middle, so it keeps the target's
  // grey; row 15 lies below those rows.
  EXPECT_EQ(::GetPixel(target.get(), 50, 1), kGrey) << "magenta source pixels are left out";
  EXPECT_EQ(::GetPixel(target.get(), 50, 15), kGreen);
  EXPECT_EQ(::GetPixel(target.get(), 3, 1), kRed);
}

TEST(MdlTabApi, EmptyOrNegativeSizesDrawNothing) {
  MemDc cell = MakeCell();
  MemDc target(CreateMemDC(50, 20));
  Fill(target.get(), 0, 0, 50, 20, kGrey);
  // A zero or negative width or height returns 0 and draws nothing, and TransBlt does the same for
  // a negative width.
  EXPECT_EQ(StretchGridBlt(target.get(), 0, 0, 0, 20, cell.get(), 0, 0, 60, 20, 14, 0, 14, 0), 0);
  EXPECT_EQ(StretchGridBlt(target.get(), 0, 0, -30, 20, cell.get(), 0, 0, 60, 20, 14, 0, 14, 0), 0);
  EXPECT_EQ(StretchGridBlt(target.get(), 0, 0, 30, -1, cell.get(), 0, 0, 60, 20, 14, 0, 14, 0), 0);
  EXPECT_EQ(TransBlt(target.get(), 0, 0, -5, 5, cell.get(), 0, 0, kMagenta), 0);
  for (int x : {0, 10, 49}) EXPECT_EQ(::GetPixel(target.get(), x, 10), kGrey);
  // Narrower than both borders: no mirrored middle, only the sides.
  StretchGridBlt(target.get(), 0, 0, 20, 20, cell.get(), 0, 0, 60, 20, 14, 0, 14, 0);
  EXPECT_EQ(::GetPixel(target.get(), 0, 10), kRed);
  EXPECT_EQ(::GetPixel(target.get(), 19, 10), kBlue);
}

TEST(MdlTabApi, ModifyStyleTouchesNothingWhenTheStyleStays) {
  TestWindow window(false, 0, 0, 100, 100, WS_POPUP | WS_CAPTION);
  window.Reset();
  // Adding WS_POPUP when it is already set leaves the style unchanged, so neither message is sent,
  // despite SWP_FRAMECHANGED.
  EXPECT_FALSE(ModifyStyle(window.hwnd(), GWL_STYLE, 0, WS_POPUP, SWP_FRAMECHANGED));
  EXPECT_EQ(window.Count(WM_STYLECHANGING), 0);
  EXPECT_EQ(window.Count(WM_WINDOWPOSCHANGING), 0);
  // Clearing WS_CAPTION changes the style, giving one WM_STYLECHANGING and one position change for
  // the frame; the return value is false in both cases.
  EXPECT_FALSE(ModifyStyle(window.hwnd(), GWL_STYLE, WS_CAPTION, 0, SWP_FRAMECHANGED));
  EXPECT_EQ(window.Count(WM_STYLECHANGING), 1);
  EXPECT_EQ(window.Count(WM_WINDOWPOSCHANGING), 1);
  EXPECT_EQ(::GetWindowLongW(window.hwnd(), GWL_STYLE) & WS_CAPTION, 0);
}

TEST(MdlTabApi, DrawTextInRectDrawsWideText) {
  MemDc dc(CreateMemDC(200, 30));
  Fill(dc.get(), 0, 0, 200, 30, RGB(255, 255, 255));
  // A string mixing CJK and Latin characters must yield a positive result and more than 20
  // non-white pixels.
  EXPECT_GT(DrawTextInRect(dc.get(), L"游戏 Games", -1, 0, 0, 200, 30, 0x25), 0);
  int dark = 0;
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 30; ++y) dark += ::GetPixel(dc.get(), x, y) != RGB(255, 255, 255) ? 1 : 0;
  }
  EXPECT_GT(dark, 20);
}

}  // namespace
}  // namespace ctl::test
