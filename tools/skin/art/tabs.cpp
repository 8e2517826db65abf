// The tab strip's skin: column 0 is the strip background, then the normal,
// hovered and selected cells, then four 12 x 12 close buttons at y 0 (on the
// selected tab, normal, hovered, pressed). The first look's cells overlap
// their neighbours by their 14-pixel borders, so the slopes of a tab live in
// those borders and the stretched middle is uniform across.
#include <cmath>

#include "tools/skin/art/common.h"

namespace skin::art {
namespace {

using namespace palette;

struct Look {
  int width, height;       // picture
  int cellW, cellH;
  int cellX[3];            // normal, hovered, selected
  int closeX[4];           // selected tab, normal, hovered, pressed
};

constexpr Look kFirst{415, 25, 122, 25, {1, 123, 245}, {367, 379, 391, 403}};
constexpr Look kSecond{421, 28, 124, 26, {1, 125, 249}, {373, 385, 397, 409}};

struct CellColours {
  Colour top, bottom, edge;
};

CellColours ColoursFor(int state) {
  switch (state) {
    case 1:  // hovered
      return {Hex(0xF8FBFE), Hex(0xE2EFF9), WithAlpha(kWhite, 0.9f)};
    case 2:  // selected: merges into the page below
      return {kWhite, kPage, kWhite};
    default:
      return {Hex(0xE6F1FA), Hex(0xCFE3F3), WithAlpha(kWhite, 0.7f)};
  }
}

// Cubic Bezier point.
std::pair<float, float> Bezier(std::pair<float, float> a, std::pair<float, float> b, std::pair<float, float> c,
                               std::pair<float, float> d, float t) {
  const float u = 1 - t;
  return {u * u * u * a.first + 3 * u * u * t * b.first + 3 * u * t * t * c.first + t * t * t * d.first,
          u * u * u * a.second + 3 * u * u * t * b.second + 3 * u * t * t * c.second + t * t * t * d.second};
}

// A first-look tab outline: flared slopes inside the 14-pixel borders.
Shape SlopedTab(float x0, float w, float h) {
  std::vector<std::pair<float, float>> pts;
  const int steps = 16;
  for (int i = 0; i <= steps; ++i) {
    auto p = Bezier({0, h}, {5, h}, {6.5f, 1}, {13.5f, 1}, static_cast<float>(i) / steps);
    pts.push_back({x0 + p.first, p.second});
  }
  for (int i = 0; i <= steps; ++i) {
    auto p = Bezier({w - 13.5f, 1}, {w - 6.5f, 1}, {w - 5, h}, {w, h}, static_cast<float>(i) / steps);
    pts.push_back({x0 + p.first, p.second});
  }
  return Polygon(std::move(pts));
}

void PaintCell(Canvas& canvas, const Look& look, bool secondLook, int state) {
  const CellColours c = ColoursFor(state);
  const float x0 = static_cast<float>(look.cellX[state]);
  const float w = static_cast<float>(look.cellW), h = static_cast<float>(look.cellH);
  Shape body = secondLook ? RoundBox({x0 + 1, 1, x0 + w - 1, h + 6}, 5, 5, 0, 0) : SlopedTab(x0, w, h);
  // Everything painted is clipped to this cell's columns.
  Canvas cell(look.width, look.height);
  const Shape clipped = [body, x0, w, h](float x, float y) {
    const float outside = std::max({x0 - x, x - (x0 + w), y - h});
    return std::max(body(x, y), outside);
  };
  cell.Fill(clipped, VerticalGradient(1, c.top, h, c.bottom));
  if (state != 2) {
    // A lighter rim on top gives the pale tabs a crisp edge on the blue band;
    // the selected tab is plain white and needs none.
    const Shape rim = [clipped](float x, float y) { return std::max(clipped(x, y), y - 2.0f); };
    cell.Fill(rim, Solid(c.edge));
  }
  canvas.Draw(cell, 0, 0);
}

void PaintClose(Canvas& canvas, int x, int kind) {
  const float cx = x + 6.0f, cy = 6.0f;
  switch (kind) {
    case 0:  // on the selected tab
      glyph::Draw(canvas, glyph::Kind::kClose, cx, cy, 8, kInkSoft);
      break;
    case 1:
      glyph::Draw(canvas, glyph::Kind::kClose, cx, cy, 8, Hex(0x5E7C96));
      break;
    case 2:
      canvas.Fill(Circle(cx, cy, 6), Solid(kDanger));
      glyph::Draw(canvas, glyph::Kind::kClose, cx, cy, 7, kWhite);
      break;
    default:
      canvas.Fill(Circle(cx, cy, 6), Solid(kDangerDark));
      glyph::Draw(canvas, glyph::Kind::kClose, cx, cy, 7, kWhite);
      break;
  }
}

}  // namespace

Artwork TabSkin(bool secondLook, bool keyed) {
  const Look& look = secondLook ? kSecond : kFirst;
  Canvas canvas(look.width, look.height);
  // Column 0: the strip background, the main title band's colours.
  for (int y = 0; y < look.height; ++y) {
    canvas.FillRect({0, static_cast<float>(y), 1, static_cast<float>(y + 1)},
                    Solid(MainBandColour(static_cast<float>(y) + (secondLook ? 3.0f : 9.0f))));
  }
  for (int state = 0; state < 3; ++state) PaintCell(canvas, look, secondLook, state);
  for (int kind = 0; kind < 4; ++kind) PaintClose(canvas, look.closeX[kind], kind);
  if (!keyed) return Single(canvas.ToImage());

  // The player's BMP: pixels under half coverage become magenta; the rest
  // are composed over what lies beneath them on screen (the band for the
  // cells, the tab of the matching state for each close button).
  Image image = canvas.KeyedOver(kAccent, Rgba{255, 0, 255, 255});
  // Close buttons always lie inside a tab (at rows 6-18 or 7-19), so their
  // squares are composed over that tab's gradient and need no key.
  const int closeOn[4] = {2, 0, 1, 1};
  const float closeY = secondLook ? 7.0f : 6.0f;
  for (int kind = 0; kind < 4; ++kind) {
    const CellColours tab = ColoursFor(closeOn[kind]);
    Canvas piece(12, 12);
    piece.FillRect({0, 0, 12, 12}, [&](float, float y) {
      return Mix(tab.top, tab.bottom, (y + closeY - 1) / (look.cellH - 1));
    });
    PaintClose(piece, 0, kind);
    const Image flat = piece.ToImage();
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) image.At(look.closeX[kind] + x, y) = flat.At(x, y);
  }
  // Column 0 is opaque band everywhere.
  for (int y = 0; y < look.height; ++y) {
    const Colour band = MainBandColour(static_cast<float>(y) + (secondLook ? 3.0f : 9.0f));
    image.At(0, y) = Rgba{static_cast<std::uint8_t>(band.r * 255 + 0.5f), static_cast<std::uint8_t>(band.g * 255 + 0.5f),
                          static_cast<std::uint8_t>(band.b * 255 + 0.5f), 255};
  }
  return Single(image);
}

}  // namespace skin::art
