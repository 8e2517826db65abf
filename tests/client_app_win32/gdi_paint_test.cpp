// A paint whose drawing fails must still end the paint and free the memory
// DC and bitmap it made: a window that repaints often would otherwise run
// the process out of GDI handles.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/win32/chrome/gdi_paint.h"

using namespace zuvo::client;

namespace {
HDC gPaintDc = nullptr;
HGDIOBJ gPaintBitmap = nullptr;
bool gCaught = false;

LRESULT CALLBACK ThrowingPaintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    try {
      PaintBuffered(h, [](HDC dc, const RECT&) {
        gPaintDc = dc;
        gPaintBitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
        throw std::runtime_error("drawing failed");
      });
    } catch (const std::runtime_error&) {
      gCaught = true;
    }
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}
}  // namespace

TEST(PaintBuffered, FailedDrawingStillFreesTheBufferAndEndsThePaint) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ThrowingPaintProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZuvoThrowingPaint";
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND w = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(w, nullptr);
  UpdateWindow(w);
  ASSERT_TRUE(gCaught);
  ASSERT_NE(gPaintDc, nullptr);
  ASSERT_NE(gPaintBitmap, nullptr);
  EXPECT_EQ(GetObjectType(gPaintDc), 0u) << "the memory DC is deleted";
  EXPECT_EQ(GetObjectType(gPaintBitmap), 0u) << "the buffer bitmap is deleted";
  RECT dirty{};
  EXPECT_FALSE(GetUpdateRect(w, &dirty, FALSE)) << "the paint was answered";
  DestroyWindow(w);
}
