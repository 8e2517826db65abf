/*
 * Shared painting helpers for the button and icon art. Strip calls a per-cell painter once per
 * slice, each on its own canvas, and copies the results side by side into one wide canvas. The
 * face helpers each paint one button State into a cell box. A cell painter fills its ground first,
 * then a face, then a glyph, because every fill lands on top of the last. DialogChrome builds a
 * whole dialog background in one pass, and MainBandColour gives the title-band gradient row by row
 * so that separately drawn pieces match.
 */
#include "tools/skin/art/common.h"

namespace skin::art {

using namespace palette;

// Each cell gets a fresh sliceW x h canvas whose box starts at the origin, so painters never
// offset by the slice position; the cell is then copied to x = i * sliceW. For example, 3 slices
// of 24 make a 72-wide strip with cell 2 at x 48.
Canvas Strip(int sliceW, int h, int slices, const std::function<void(Canvas&, Box, int)>& paintCell) {
  Canvas canvas(sliceW * slices, h);
  for (int i = 0; i < slices; ++i) {
    Canvas cell(sliceW, h);
    paintCell(cell, Box{0, 0, static_cast<float>(sliceW), static_cast<float>(h)}, i);
    canvas.Draw(cell, i * sliceW, 0);
  }
  return canvas;
}

// `on` picks the base colours, then the state overrides them. Normal keeps all three, hover and
// pressed keep only the on/off choice of gradient stops, and disabled ignores `on` entirely.
void LightButtonFace(Canvas& canvas, Box box, State state, bool on, float radius) {
  Colour top = kWhite, bottom = Hex(0xEDF1F5), border = Hex(0xBCC7D2);
  if (on) {
    top = kAccentMist;
    bottom = kAccentPale;
    border = kAccentLight;
  }
  switch (state) {
    case State::kNormal:
      break;
    case State::kHover:
      top = kWhite;
      bottom = on ? Hex(0xD6EAF8) : Hex(0xE7F2FB);
      border = kAccent;
      break;
    case State::kPressed:
      top = on ? Hex(0xBCDBF2) : Hex(0xD3E7F6);
      bottom = on ? Hex(0xD2E6F6) : Hex(0xE4F0FA);
      border = kAccentDark;
      break;
    case State::kDisabled:
      top = bottom = kPanel;
      border = kLineSoft;
      break;
  }
  // The half-pixel inset puts the edges on pixel centres. The border colour fills the whole outer
  // shape and the gradient fills a box 1 px smaller on each side, so a 1 px border is left
  // showing; radius - 1 keeps the corners concentric.
  const Box outer{box.x0 + 0.5f, box.y0 + 0.5f, box.x1 - 0.5f, box.y1 - 0.5f};
  canvas.Fill(RoundBox(outer, radius), Solid(border));
  const Box inner{outer.x0 + 1, outer.y0 + 1, outer.x1 - 1, outer.y1 - 1};
  canvas.Fill(RoundBox(inner, radius - 1), VerticalGradient(inner.y0, top, inner.y1, bottom));
  // A 90% white highlight runs along the top of the inner face, stopping `radius` short of each
  // end so it clears the corners. It is left out when pressed so the face reads as pushed in.
  if (state != State::kPressed) {
    canvas.Fill(Capsule(inner.x0 + radius, inner.y0 + 0.5f, inner.x1 - radius, inner.y0 + 0.5f, 0.5f),
                Solid(WithAlpha(kWhite, 0.9f)));
  }
}

// Same border-then-gradient layering as LightButtonFace, but with no on variant and no top
// highlight; normal uses the initial colours.
void AccentButtonFace(Canvas& canvas, Box box, State state, float radius) {
  Colour top = Hex(0x3A9ADB), bottom = kAccent, border = kAccentDark;
  if (state == State::kHover) {
    top = Hex(0x5AAFE8);
    bottom = Hex(0x3597DD);
  } else if (state == State::kPressed) {
    top = kAccentDark;
    bottom = Hex(0x2580C2);
    border = kAccentDeep;
  } else if (state == State::kDisabled) {
    top = bottom = Hex(0xA9CBE6);
    border = Hex(0x93B9D9);
  }
  const Box outer{box.x0 + 0.5f, box.y0 + 0.5f, box.x1 - 0.5f, box.y1 - 0.5f};
  canvas.Fill(RoundBox(outer, radius), Solid(border));
  const Box inner{outer.x0 + 1, outer.y0 + 1, outer.x1 - 1, outer.y1 - 1};
  canvas.Fill(RoundBox(inner, radius - 1), VerticalGradient(inner.y0, top, inner.y1, bottom));
}

void TitleBandButton(Canvas& canvas, Box box, State state, glyph::Kind kind, float glyphSize, bool closeStyle) {
  // cx and cy are the box centre where the glyph goes. The plate is inset 1 px, and normal and
  // disabled draw no plate at all, only the glyph.
  const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  const Box plate{box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1};
  if (state == State::kHover) {
    canvas.Fill(RoundBox(plate, 3), Solid(closeStyle ? kDanger : WithAlpha(kWhite, 0.22f)));
  } else if (state == State::kPressed) {
    canvas.Fill(RoundBox(plate, 3), Solid(closeStyle ? kDangerDark : WithAlpha(kAccentDeep, 0.55f)));
  }
  // Disabled dims the glyph to 45% white; pressed moves it down half a pixel.
  const Colour ink = state == State::kDisabled ? WithAlpha(kWhite, 0.45f) : kWhite;
  glyph::Draw(canvas, kind, cx, cy + (state == State::kPressed ? 0.5f : 0.0f), glyphSize, ink);
}

// The fills go from back to front: white body, band gradient, a 25% white top row, the shade under
// the band, the footer, and the frame last so it lies over everything. A footerHeight of 0 or less
// skips the footer.
Canvas DialogChrome(int w, int h, int bandHeight, int footerHeight) {
  Canvas canvas(w, h);
  canvas.Clear(kWhite);
  canvas.FillRect({0, 0, static_cast<float>(w), static_cast<float>(bandHeight)},
                  VerticalGradient(0, Hex(0x3396DA), static_cast<float>(bandHeight), kAccent));
  canvas.FillRect({0, 0, static_cast<float>(w), 1}, Solid(WithAlpha(kWhite, 0.25f)));
  // A soft shade under the band gives the body some depth.
  canvas.FillRect({0, static_cast<float>(bandHeight), static_cast<float>(w), static_cast<float>(bandHeight + 6)},
                  VerticalGradient(static_cast<float>(bandHeight), Hex(0x000000, 0.06f),
                                   static_cast<float>(bandHeight + 6), Hex(0x000000, 0.0f)));
  if (footerHeight > 0) {
    const float fy = static_cast<float>(h - footerHeight);
    canvas.FillRect({0, fy, static_cast<float>(w), static_cast<float>(h)}, Solid(kPanel));
    canvas.FillRect({0, fy, static_cast<float>(w), fy + 1}, Solid(kLineSoft));
  }
  // Hairline frame: blue along the band, grey around the body.
  const float fw = static_cast<float>(w), fh = static_cast<float>(h), bh = static_cast<float>(bandHeight);
  // Below the band the side and bottom hairlines are grey; above it they use kAccentDark, and the
  // top row overwrites the white highlight painted on row 0.
  canvas.FillRect({0, bh, 1, fh}, Solid(Hex(0xB7C3CF)));
  canvas.FillRect({fw - 1, bh, fw, fh}, Solid(Hex(0xB7C3CF)));
  canvas.FillRect({0, fh - 1, fw, fh}, Solid(Hex(0xB7C3CF)));
  canvas.FillRect({0, 0, 1, bh}, Solid(kAccentDark));
  canvas.FillRect({fw - 1, 0, fw, bh}, Solid(kAccentDark));
  canvas.FillRect({0, 0, fw, 1}, Solid(kAccentDark));
  return canvas;
}

Artwork Single(Image image) {
  Artwork art;
  art.images.push_back(std::move(image));
  return art;
}

// Row 0 is a fixed highlight colour. Rows from 1 blend with t = (y - 1) / 33 and reach kAccent at
// y = 34. Title buttons pass cell row + 6, so a 20-high button covers band rows 6 to 25.
Colour MainBandColour(float y) {
  if (y < 1) return Hex(0x4FA5E0);
  return Mix(Hex(0x3193D8), kAccent, (y - 1) / (kMainBandHeight - 1));
}

}  // namespace skin::art
