// The game library's tiles: the frame blended over every thumbnail, the
// empty slot, the page knobs and the "更多游戏" tile picture.
#include "tools/skin/art/common.h"

namespace skin::art {
namespace {
using namespace palette;
}

Artwork TileBed() {
  // Composed over a thumbnail drawn at (1, 1): the frame is opaque outside
  // the rounded picture (the buffer's first row and column hold nothing),
  // clear inside, with a hairline border and a faint inner light.
  Canvas canvas(74, 74);
  canvas.Clear(kPage);
  canvas.Fill(RoundBox({0, 0, 74, 74}, 6), Solid(Hex(0xC3CDD7)));
  canvas.Erase(RoundBox({1, 1, 73, 73}, 5));
  canvas.Fill(Ring(RoundBox({1.5f, 1.5f, 72.5f, 72.5f}, 4.5f), 0.5f), Solid(WithAlpha(kWhite, 0.35f)));
  // A soft sheen across the top third.
  canvas.Fill(RoundBox({2.5f, 2.5f, 71.5f, 26}, 4, 4, 0, 0),
              VerticalGradient(2.5f, WithAlpha(kWhite, 0.16f), 26, WithAlpha(kWhite, 0.0f)));
  return Single(canvas.ToImage());
}

Artwork EmptySlot() {
  Canvas canvas(74, 74);
  canvas.Clear(kPage);
  canvas.Fill(RoundBox({1, 1, 73, 73}, 5.5f), Solid(Hex(0xF1F4F7)));
  // A dashed outline: the ring kept only on alternating 6-pixel runs.
  const Shape ring = Ring(RoundBox({1.5f, 1.5f, 72.5f, 72.5f}, 5), 0.5f);
  canvas.Fill([ring](float x, float y) {
    const float along = (x + y);
    const bool gap = static_cast<int>(along / 5) % 2 == 1;
    return gap ? 1.0f : ring(x, y);
  }, Solid(Hex(0xCCD5DE)));
  glyph::Draw(canvas, glyph::Kind::kGamepad, 37, 37, 28, Hex(0xDCE3EA));
  return Single(canvas.Flatten(kPage));
}

Artwork PageKnobs() {
  // Cells of 18 x 18 at x = state x 18: none, another page, the current
  // page, under the pointer. They sit on the library's base band.
  Canvas strip = Strip(18, 18, 4, [](Canvas& c, Box, int i) {
    c.FillRect({0, 0, 18, 18}, [](float, float y) { return Mix(kPage, Hex(0xF0F3F6), (y + 13) / 34); });
    switch (i) {
      case 1:
        c.Fill(Circle(9, 9, 3.5f), Solid(Hex(0xBAC6D2)));
        break;
      case 2:
        c.Fill(Circle(9, 9, 4.5f), Solid(kAccent));
        break;
      case 3:
        c.Fill(Circle(9, 9, 6.5f), Solid(WithAlpha(kAccent, 0.18f)));
        c.Fill(Circle(9, 9, 4.5f), Solid(kAccentLight));
        break;
      default:
        break;
    }
  });
  return Single(strip.Flatten(kPage));
}

Artwork MoreGamesTile() {
  Canvas canvas(74, 74);
  canvas.FillRect({0, 0, 74, 74}, [](float x, float y) {
    return Mix(Hex(0x4AA6E6), kAccentDark, (x + y) / 148.0f);
  });
  canvas.Fill(Circle(60, 12, 26), Solid(WithAlpha(kWhite, 0.08f)));
  canvas.Fill(Circle(10, 70, 20), Solid(WithAlpha(kWhite, 0.06f)));
  canvas.Fill(Circle(37, 37, 17), Solid(WithAlpha(kWhite, 0.95f)));
  glyph::Draw(canvas, glyph::Kind::kPlus, 37, 37, 18, kAccent);
  return Single(canvas.Flatten(kAccent));
}

}  // namespace skin::art
