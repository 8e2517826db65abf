#include "platform/flash/win32/flash_panel_paint.h"

#include <algorithm>
#include <string>

#include "cjk_font.h"
#include "handles.h"
#include "wide.h"

namespace zuvo::flash {
namespace {

// A negative height asks GDI for the character height in pixels rather than the cell height. The
// face is whatever CjkFontFace returns.
UniqueFont MakeFont(int pixels, bool bold) {
  return UniqueFont(::CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                  CjkFontFace()));
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  UniqueBrush brush(::CreateSolidBrush(colour));
  ::FillRect(dc, &r, brush.get());
}

// The movie's frame inside the panel: the whole panel for exact fit, a
// centred 4:3 box for the modes that keep proportions.
RECT StageRect(const RECT& area, int scaleMode) {
  // Mode 2 is exact fit and fills the area. For a 600x300 area the other modes get stageW =
  // min(600, 400) = 400 and stageH = min(300, 450) = 300, centred 100 px from the left. Mode 3
  // halves this to 200x150.
  if (scaleMode == 2) return area;
  int w = area.right - area.left, h = area.bottom - area.top;
  int stageW = std::min(w, h * 4 / 3), stageH = std::min(h, w * 3 / 4);
  if (scaleMode == 3) stageW /= 2, stageH /= 2;  // no scale: drawn at its own (smaller) size
  int x = area.left + (w - stageW) / 2, y = area.top + (h - stageH) / 2;
  return {x, y, x + stageW, y + stageH};
}

// Playing draws a right-pointing triangle in a size-square box. Stopped draws two bars, each about
// a third of size wide, with a third-wide gap between them. The +1 on each Rectangle is needed
// because GDI draws one pixel short in each direction with a null pen.
void DrawPlayMark(HDC dc, int x, int y, int size, bool playing) {
  UniqueBrush brush(::CreateSolidBrush(playing ? kPlayingColour : kStoppedColour));
  HGDIOBJ oldBrush = ::SelectObject(dc, brush.get());
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
  if (playing) {
    POINT triangle[] = {{x, y}, {x + size, y + size / 2}, {x, y + size}};
    ::Polygon(dc, triangle, 3);
  } else {
    ::Rectangle(dc, x, y, x + size / 3 + 1, y + size + 1);
    ::Rectangle(dc, x + size * 2 / 3, y, x + size + 1, y + size + 1);
  }
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
}

// Draws one single-line, ellipsised string at the top of box, then moves box.top down by the
// text's height plus 4. Repeated calls with the same box therefore stack lines. The measuring pass
// works on a copy so that DT_CALCRECT does not shrink the box used for drawing.
void DrawLine(HDC dc, const std::wstring& text, RECT& box, HFONT font, COLORREF colour) {
  HGDIOBJ old = ::SelectObject(dc, font);
  ::SetTextColor(dc, colour);
  RECT measure = box;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  box.top += (measure.bottom - measure.top) + 4;
  ::SelectObject(dc, old);
}

}  // namespace

void PaintFlashPanel(HDC dc, const RECT& client, const FlashDisplay& display) {
  FillSolid(dc, client, kPanelBackground);
  RECT area{client.left + 6, client.top + 6, client.right - 6, client.bottom - 6};
  // A client 12 px or less in either direction leaves no inner area, so only the background is
  // painted.
  if (area.right <= area.left || area.bottom <= area.top) return;

  RECT stage = StageRect(area, display.scaleMode);
  FillSolid(dc, stage, display.missingFile ? kMissingStageColour : kStageColour);
  {
    // The border is drawn with a null brush so the stage fill already painted shows through.
    UniquePen pen(::CreatePen(PS_SOLID, 2, display.missingFile ? kMissingColour : RGB(110, 150, 230)));
    HGDIOBJ oldPen = ::SelectObject(dc, pen.get());
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, stage.left, stage.top, stage.right, stage.bottom);
    if (display.missingFile) {  // a cross over the empty stage
      ::MoveToEx(dc, stage.left, stage.top, nullptr);
      ::LineTo(dc, stage.right, stage.bottom);
      ::MoveToEx(dc, stage.right, stage.top, nullptr);
      ::LineTo(dc, stage.left, stage.bottom);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
  }

  ::SetBkMode(dc, TRANSPARENT);
  UniqueFont title = MakeFont(22, true), body = MakeFont(15, false), small = MakeFont(12, false);
  // Text is inset from the stage's edges, so lines that run past its bottom are not drawn over the
  // border.
  RECT text{stage.left + 16, stage.top + 14, stage.right - 12, stage.bottom - 8};
  if (!display.hasMovie) {
    DrawLine(dc, L"Flash (no movie)", text, title.get(), RGB(230, 230, 240));
    return;
  }
  // The 18 px mark sits at the left of the first line. The name starts 28 px to its right in its
  // own box.
  DrawPlayMark(dc, text.left, text.top + 3, 18, display.playing);
  RECT nameBox{text.left + 28, text.top, text.right, text.bottom};
  DrawLine(dc, ToWide(display.movieName), nameBox, title.get(), RGB(240, 240, 250));
  // nameBox.top has already moved below the name, so the following lines start 4 px further down
  // than usual.
  text.top = nameBox.top + 4;
  DrawLine(dc, display.playing ? L"playing" : L"stopped", text, body.get(),
           display.playing ? kPlayingColour : kStoppedColour);
  DrawLine(dc, L"scale mode " + std::to_wstring(display.scaleMode) + L": " + ToWide(display.scaleText), text,
           body.get(), RGB(200, 210, 240));
  // The optional lines appear only when their condition holds. Each one that is skipped moves the
  // later lines up.
  if (!display.menu) DrawLine(dc, L"menu off", text, body.get(), RGB(200, 210, 240));
  if (display.missingFile) DrawLine(dc, L"missing file", text, title.get(), kMissingColour);
  if (display.remote) DrawLine(dc, L"online movie", text, body.get(), RGB(200, 210, 240));
  DrawLine(dc, ToWide(display.location), text, small.get(), RGB(150, 160, 190));
}

}  // namespace zuvo::flash
