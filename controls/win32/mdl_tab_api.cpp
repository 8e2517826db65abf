/*
 * Implements the window-style and GDI helpers declared in mdl_tab_api.h. Every routine that makes
 * or frees a memory DC or its bitmap goes through the Gdi() table, so tests can count or fail
 * those calls. CreateMemDC and CreatePictureDC hand out DCs that DeleteMemDC frees, together with
 * the bitmap selected in them. StretchGridBlt builds its nine-grid copy in a temporary held by
 * MemDc, so the temporary is freed on every return. It turns a creation exception into a 0 result.
 */
#include "controls/win32/mdl_tab_api.h"

#include <string>

#include "controls/core/nine_grid.h"
#include "zuvo/app_error.h"

namespace ctl::mdlTabAPI {
namespace {
constexpr char kSource[] = "mdlTabAPI";
constexpr UINT kPositionFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;  // 0x17
}  // namespace

// A function-local static, so there is one table for the whole program. Each routine reads its
// members at the moment of the call, so a test can swap them in before calling.
GdiCalls& Gdi() {
  static GdiCalls calls;
  return calls;
}

bool ModifyStyle(HWND hwnd, int index, LONG remove, LONG add, UINT flags) {
  const LONG old = ::GetWindowLongW(hwnd, index);
  const LONG now = ModifiedStyle(old, remove, add);
  // An unchanged style skips both SetWindowLongW and SetWindowPos, so no frame recalculation is
  // triggered.
  if (now == old) return false;
  ::SetWindowLongW(hwnd, index, now);
  // The caller's flags, such as SWP_FRAMECHANGED, are merged with the keep-size, keep-position and
  // keep-z-order flags, so the window never moves or resizes here.
  if (flags != 0) ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | kPositionFlags);
  return false;
}

HDC CreateMemDC(int width, int height) {
  HDC screen = Gdi().getDC(nullptr);
  if (screen == nullptr) throw zuvo::AppException(0, kSource, "GetDC调用失败");
  // A zero or negative side skips the call and leaves bitmap null, so the branch below raises. For
  // example, width 0 releases the screen DC and throws.
  HBITMAP bitmap = (width > 0 && height > 0) ? Gdi().createCompatibleBitmap(screen, width, height) : nullptr;
  if (bitmap == nullptr) {
    Gdi().releaseDC(nullptr, screen);
    throw zuvo::AppException(0, kSource, "CreateCompatibleBitmap调用失败");
  }
  // If this fails, the bitmap already made is deleted before the screen DC is released, so neither
  // handle leaks.
  HDC dc = Gdi().createCompatibleDC(screen);
  if (dc == nullptr) {
    Gdi().deleteObject(bitmap);
    Gdi().releaseDC(nullptr, screen);
    throw zuvo::AppException(0, kSource, "CreateCompatibleDC调用失败");
  }
  ::SelectObject(dc, bitmap);
  // The screen DC was only the compatibility template, so it is released before the new DC is
  // returned.
  Gdi().releaseDC(nullptr, screen);
  return dc;
}

HDC CreatePictureDC(HBITMAP bitmap) {
  HDC screen = Gdi().getDC(nullptr);
  if (screen == nullptr) throw zuvo::AppException(0, kSource, "GetDC调用失败");
  HDC dc = Gdi().createCompatibleDC(screen);
  // Released before the null check, so the failure path frees it too.
  Gdi().releaseDC(nullptr, screen);
  if (dc == nullptr) throw zuvo::AppException(0, kSource, "CreateCompatibleDC调用失败");
  ::SelectObject(dc, bitmap);
  return dc;
}

void DeleteMemDC(HDC dc) {
  if (dc == nullptr) return;
  // The bitmap is read while the DC still exists and deleted only after DeleteDC. A bitmap still
  // selected in a live DC cannot be deleted.
  HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
  Gdi().deleteDC(dc);
  if (bitmap != nullptr) Gdi().deleteObject(bitmap);  // a stock bitmap ignores this
}

BOOL StretchGridBlt(HDC target, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                    int srcHeight, int left, int top, int right, int bottom, std::optional<COLORREF> transColor) {
  if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  // Owns the temporary, so it is freed on every return below, after the final blit has read it.
  MemDc tmp;
  try {
    tmp.reset(CreateMemDC(width, height));
  } catch (const zuvo::AppException&) {
    return 0;
  }
  ::SetStretchBltMode(tmp.get(), HALFTONE);
  ::SetBrushOrgEx(tmp.get(), 0, 0, nullptr);
  // Each piece says whether it is scaled, which selects StretchBlt or a 1:1 BitBlt into the
  // temporary.
  for (const GridPiece& p : NineGridPieces(width, height, {srcX, srcY, srcWidth, srcHeight}, left, top, right, bottom)) {
    if (p.stretch) {
      ::StretchBlt(tmp.get(), p.dst.x, p.dst.y, p.dst.w, p.dst.h, source, p.src.x, p.src.y, p.src.w, p.src.h, SRCCOPY);
    } else {
      ::BitBlt(tmp.get(), p.dst.x, p.dst.y, p.dst.w, p.dst.h, source, p.src.x, p.src.y, SRCCOPY);
    }
  }
  // With no key colour the temporary is copied as is; otherwise TransBlt leaves the pixels of that
  // colour out.
  if (!transColor) return ::BitBlt(target, x, y, width, height, tmp.get(), 0, 0, SRCCOPY);
  return TransBlt(target, x, y, width, height, tmp.get(), 0, 0, *transColor);
}

BOOL TransBlt(HDC target, int x, int y, int width, int height, HDC source, int srcX, int srcY, COLORREF color) {
  if (width <= 0 || height <= 0) return 0;
  // The source size equals the target size, so nothing is scaled.
  return ::TransparentBlt(target, x, y, width, height, source, srcX, srcY, width, height, color);
}

int DrawTextInRect(HDC dc, std::wstring_view text, int length, int x, int y, int width, int height, UINT format) {
  RECT box;
  ::SetRect(&box, x, y, x + width, y + height);
  // A wstring_view need not end in a null, so a copy supplies one for c_str().
  std::wstring copy(text);
  // A negative length means the whole text, and any other length is clamped to it. For "abc": -1
  // gives 3, 10 gives 3, 2 gives 2.
  const int n = length < 0 ? static_cast<int>(copy.size()) : std::min(length, static_cast<int>(copy.size()));
  return ::DrawTextW(dc, copy.c_str(), n, &box, format);
}

}  // namespace ctl::mdlTabAPI
