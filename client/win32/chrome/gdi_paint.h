#pragma once
// Painting pieces shared by the client's windows: a WM_PAINT through one
// memory bitmap, a colour fill, and a skin background with a plain colour
// where the picture is missing.
#include <windows.h>

#include <functional>

#include "client/win32/chrome/skin_image.h"

namespace zuvo::client {

// Answers WM_PAINT: `paint` draws the whole client area into a memory bitmap
// that then goes to the window in one copy (no flicker of layered drawing).
void PaintBuffered(HWND hwnd, const std::function<void(HDC dc, const RECT& client)>& paint);
void FillColor(HDC dc, const RECT& rect, COLORREF color);
// The picture at (0, 0), or `fallback` over the whole area without one.
void DrawBackground(HDC dc, const RECT& client, const SkinImage& picture, COLORREF fallback);

}  // namespace zuvo::client
