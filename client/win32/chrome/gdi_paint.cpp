#include "client/win32/chrome/gdi_paint.h"

#include "common/win32/handles.h"

namespace zuvo::client {

namespace {
// BeginPaint ... EndPaint for one scope, also when the drawing throws.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {}
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { ::EndPaint(hwnd_, &ps_); }
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};
}  // namespace

void PaintBuffered(HWND hwnd, const std::function<void(HDC dc, const RECT& client)>& paint) {
  PaintScope scope(hwnd);
  HDC dc = scope.get();
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  UniqueMemoryDc mem(::CreateCompatibleDC(dc));
  UniqueBitmap bmp(::CreateCompatibleBitmap(dc, rc.right, rc.bottom));
  if (!mem || !bmp) {
    paint(dc, rc);  // out of GDI memory: draw straight to the window
    return;
  }
  // Declared after the DC and bitmap, so the bitmap is deselected before either is freed.
  SelectGuard selected(mem.get(), bmp.get());
  paint(mem.get(), rc);
  ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem.get(), 0, 0, SRCCOPY);
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  UniqueBrush brush(::CreateSolidBrush(color));
  ::FillRect(dc, &rect, brush.get());
}

void DrawBackground(HDC dc, const RECT& client, const SkinImage& picture, COLORREF fallback) {
  if (picture) DrawImage(dc, picture, 0, 0);
  else FillColor(dc, client, fallback);
}

}  // namespace zuvo::client
