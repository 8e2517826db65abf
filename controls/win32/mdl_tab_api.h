#pragma once
// Window-style and GDI helpers shared by the tab strip and its hosts.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ctl::mdlTabAPI {

// Applies (old and not remove) or add; SetWindowPos(flags | 0x17) only when
// the style changed and flags is not 0. Always false.
bool ModifyStyle(HWND hwnd, int index, LONG remove, LONG add, UINT flags);

// A memory DC with a new width x height bitmap selected. Raises
// zuvo::AppException number 0 ("GetDC调用失败", "CreateCompatibleBitmap调用失败",
// "CreateCompatibleDC调用失败"); a failure frees what was made. A zero or
// negative size raises too (the bitmap call fails).
HDC CreateMemDC(int width, int height);
// A memory DC with the caller's bitmap selected; DeleteMemDC deletes both.
HDC CreatePictureDC(HBITMAP bitmap);
// Deletes the DC and the bitmap selected in it. A null DC is ignored.
void DeleteMemDC(HDC dc);

// Nine-grid copy through a halftone temporary, optionally colour-keyed.
// Draws nothing (answers 0) for a zero or negative target or source size.
BOOL StretchGridBlt(HDC target, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                    int srcHeight, int left, int top, int right, int bottom,
                    std::optional<COLORREF> transColor = std::nullopt);
BOOL TransBlt(HDC target, int x, int y, int width, int height, HDC source, int srcX, int srcY, COLORREF color);
int DrawTextInRect(HDC dc, std::wstring_view text, int length, int x, int y, int width, int height, UINT format);

// The GDI calls through which the memory-DC routines make and free their
// handles. Tests put their own in place (counting, or failing on purpose) to
// check that every handle made is handed out or freed; Gdi() starts with the
// system's calls.
struct GdiCalls {
  HDC(WINAPI* getDC)(HWND) = ::GetDC;
  int(WINAPI* releaseDC)(HWND, HDC) = ::ReleaseDC;
  HBITMAP(WINAPI* createCompatibleBitmap)(HDC, int, int) = ::CreateCompatibleBitmap;
  HDC(WINAPI* createCompatibleDC)(HDC) = ::CreateCompatibleDC;
  BOOL(WINAPI* deleteDC)(HDC) = ::DeleteDC;
  BOOL(WINAPI* deleteObject)(HGDIOBJ) = ::DeleteObject;
};
GdiCalls& Gdi();

// RAII owner of a CreateMemDC/CreatePictureDC result.
class MemDc {
 public:
  MemDc() = default;
  explicit MemDc(HDC dc) : dc_(dc) {}
  MemDc(const MemDc&) = delete;
  MemDc& operator=(const MemDc&) = delete;
  MemDc(MemDc&& o) noexcept : dc_(o.dc_) { o.dc_ = nullptr; }
  MemDc& operator=(MemDc&& o) noexcept {
    if (this != &o) {
      reset();
      dc_ = o.dc_;
      o.dc_ = nullptr;
    }
    return *this;
  }
  ~MemDc() { reset(); }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  void reset(HDC dc = nullptr) {
    if (dc_) DeleteMemDC(dc_);
    dc_ = dc;
  }

 private:
  HDC dc_ = nullptr;
};

}  // namespace ctl::mdlTabAPI
