/*
 * Provides paint helpers. PaintBuffered draws into an off-screen bitmap the size of the client
 * area and copies it to the window in one BitBlt. FillColor and DrawBackground fill a rectangle
 * with a colour or with the skin picture.
 */
#include "client/win32/gdi_paint.h"

namespace zuvo::client {

void PaintBuffered(HWND hwnd, const std::function<void(HDC dc, const RECT& client)>& paint) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bmp = ::CreateCompatibleBitmap(dc, rc.right, rc.bottom);
  if (mem && bmp) {
    HGDIOBJ old = ::SelectObject(mem, bmp);
    paint(mem, rc);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
  } else {
    paint(dc, rc);  // out of GDI memory: draw straight to the window
  }
  if (bmp) ::DeleteObject(bmp);
  if (mem) ::DeleteDC(mem);
  ::EndPaint(hwnd, &ps);
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

void DrawBackground(HDC dc, const RECT& client, const SkinImage& picture, COLORREF fallback) {
  // The picture is drawn at its own size from the top-left corner; the fallback colour is used
  // only when the picture is empty.
  if (picture) DrawImage(dc, picture, 0, 0);
  else FillColor(dc, client, fallback);
}

}  // namespace zuvo::client
