// Menu icons, the link cursor, the key-help sprite and the programs' icons.
#include <algorithm>
#include <string>

#include "tools/skin/art/common.h"

namespace skin::art {
namespace {

using namespace palette;

Image GlyphIcon(int size, glyph::Kind kind, const Colour& colour) {
  Canvas canvas(size, size);
  // The glyph fills 80% of the square around its centre; for example, 12.8 px in a 16 px icon.
  glyph::Draw(canvas, kind, size / 2.0f, size / 2.0f, size * 0.8f, colour);
  return canvas.ToImage();
}

// A keyboard key of the sprite: light cap, hairline border, deeper bottom.
void Key(Canvas& c, float x0, float y0, float w, float h) {
  c.Fill(RoundBox({x0 + 0.5f, y0 + 0.5f, x0 + w - 0.5f, y0 + h - 0.5f}, 3), Solid(Hex(0x9FB2C4)));
  // The inner cap stops 2.5 px above the bottom but only 1.5 px below the top, so the border
  // colour shows as a thicker bottom edge.
  c.Fill(RoundBox({x0 + 1.5f, y0 + 1.5f, x0 + w - 1.5f, y0 + h - 2.5f}, 2), VerticalGradient(y0, kWhite, y0 + h, Hex(0xE8EEF3)));
}

void KeyLabel(Canvas& c, const std::string& text, float x0, float y0, float w, float h) {
  // Bold 10 px text, centred in a box that ends 1 px above the key's bottom so it centres on the
  // visible cap.
  DrawTextCentred(c, text, 10, true, {x0, y0, x0 + w, y0 + h - 1}, Solid(Hex(0x316534)));
}

void ArrowKey(Canvas& c, float x0, float y0, float w, float h, glyph::Kind kind) {
  Key(c, x0, y0, w, h);
  // The arrow is 45% of the key's shorter side and sits half a pixel above centre.
  glyph::Draw(c, kind, x0 + w / 2, y0 + h / 2 - 0.5f, std::min(w, h) * 0.45f, Hex(0x316534));
}

// A mouse: 13 x 20 body, split buttons; highlight 0 = left button,
// 1 = wheel, anything else = none.
void Mouse(Canvas& c, float cx, float top, int highlight) {
  const Box body{cx - 6.5f, top, cx + 6.5f, top + 20};
  // A radius of 6.5 on a 13-wide body rounds the top and bottom fully.
  const Shape shape = RoundBox(body, 6.5f);
  c.Fill(shape, Solid(kWhite));
  if (highlight == 0) {
    // Taking the max of the distances intersects three regions: the body shrunk by 0.8, the area
    // left of cx, and the rows above top + 8. That fills only the left button inside the outline.
    c.Fill([shape, cx, top](float x, float y) { return std::max({shape(x, y) + 0.8f, x - cx, y - (top + 8)}); },
           Solid(kAccent));
  }
  c.Fill(Ring(shape, 0.6f), Solid(kInkSoft));
  // The centre split runs from the top down to top + 8, where the horizontal divider marks the end
  // of the buttons.
  c.Fill(Capsule(cx, top + 0.5f, cx, top + 8, 0.45f), Solid(kInkSoft));
  c.Fill(Capsule(body.x0 + 0.8f, top + 8, body.x1 - 0.8f, top + 8, 0.45f), Solid(kInkSoft));
  // The wheel is a short pill on the centre line between the two buttons.
  if (highlight == 1) c.Fill(Capsule(cx, top + 3, cx, top + 6, 1.6f), Solid(kAccent));
}

}  // namespace

Artwork MenuIconFile(MenuIcon icon) {
  // The defaults, gear in kAccent, are kept for any icon the switch does not list; exit and delete
  // switch to kDanger.
  glyph::Kind kind = glyph::Kind::kGear;
  Colour colour = kAccent;
  switch (icon) {
    case MenuIcon::kSettings: kind = glyph::Kind::kGear; break;
    case MenuIcon::kHelp: kind = glyph::Kind::kHelp; break;
    case MenuIcon::kExit: kind = glyph::Kind::kPower; colour = kDanger; break;
    case MenuIcon::kLookup: kind = glyph::Kind::kInfo; break;
    case MenuIcon::kDelete: kind = glyph::Kind::kTrash; colour = kDanger; break;
  }
  Artwork art;
  // The images are added as 16 px first, then 32 px.
  art.images.push_back(GlyphIcon(16, kind, colour));
  art.images.push_back(GlyphIcon(32, kind, colour));
  return art;
}

Artwork HandCursor() {
  Canvas canvas(32, 32);
  // The hand is the union of three finger capsules, a palm box and a thumb capsule. The shape
  // grown by 1.1 px is filled dark first and the shape itself white on top, which leaves a 1.1 px
  // outline.
  Shape hand = Capsule(11, 3.5f, 11, 15, 2.2f);
  hand = Union(hand, Capsule(14.6f, 11, 14.6f, 16, 2.0f));
  hand = Union(hand, Capsule(18.0f, 12, 18.0f, 17, 2.0f));
  hand = Union(hand, Capsule(21.2f, 13.5f, 21.2f, 18, 1.9f));
  hand = Union(hand, RoundBox({8.8f, 14, 23.1f, 27}, 3.5f, 1.5f, 5, 4));
  hand = Union(hand, Capsule(9.5f, 20, 5, 15.5f, 2.0f));
  canvas.Fill([hand](float x, float y) { return hand(x, y) - 1.1f; }, Solid(Hex(0x1B1F24)));
  canvas.Fill(hand, Solid(kWhite));
  canvas.Fill(Capsule(14.6f, 14, 14.6f, 16.5f, 0.35f), Solid(Hex(0x8895A2)));
  canvas.Fill(Capsule(18.0f, 15, 18.0f, 17.5f, 0.35f), Solid(Hex(0x8895A2)));
  Artwork art = Single(canvas.ToImage());
  // The hot spot (11, 2) sits at the tip of the pointing finger, whose capsule reaches up to y
  // 1.3.
  art.hotX = 11;
  art.hotY = 2;
  return art;
}

Artwork KeyHelpSprite() {
  Canvas c(77, 704);
  // Each icon fills the 30-pixel band that starts at its sprite offset (the
  // page shifts the sprite up by that much); keys are 22 high in the band.
  using glyph::Kind;
  Mouse(c, 9, 4, 0);                      // left button, shown 2 pixels down
  Mouse(c, 9, 37, 1);                     // wheel at 33
  Mouse(c, 11.5f, 73, 2);                 // move at 68, with arrows around
  c.Fill(Polygon({{1, 83}, {4, 80}, {4, 86}}), Solid(kAccent));
  c.Fill(Polygon({{22, 83}, {19, 80}, {19, 86}}), Solid(kAccent));
  Mouse(c, 8, 107, 0);                    // drag at 103
  c.Fill(Capsule(15.5f, 117, 19.5f, 117, 1.0f), Solid(kAccent));
  c.Fill(Polygon({{18.5f, 113.5f}, {22.5f, 117}, {18.5f, 120.5f}}), Solid(kAccent));
  const struct {
    const char* label;
    float y, w;
  } keys[] = {
      {"Alt", 136, 38}, {"Enter", 168, 47}, {"Shift", 200, 47}, {"Ctrl", 232, 38},
      {"Tab", 264, 38}, {"End", 296, 38}, {"Space", 328, 77},
  };
  for (const auto& k : keys) {
    // Each key starts 4 px into its band; for example, the Alt band at 136 holds its key on rows
    // 140 to 162.
    Key(c, 0, k.y + 4, k.w, 22);
    KeyLabel(c, k.label, 0, k.y + 4, k.w, 22);
  }
  ArrowKey(c, 0, 364, 24, 22, Kind::kChevronLeft);
  ArrowKey(c, 0, 396, 24, 22, Kind::kChevronRight);
  ArrowKey(c, 0, 428, 24, 22, Kind::kChevronUp);
  ArrowKey(c, 0, 460, 24, 22, Kind::kChevronDown);
  ArrowKey(c, 0, 492, 24, 22, Kind::kChevronLeft);   // left and right
  ArrowKey(c, 25, 492, 24, 22, Kind::kChevronRight);
  ArrowKey(c, 0, 524, 24, 22, Kind::kChevronUp);     // up and down
  ArrowKey(c, 25, 524, 24, 22, Kind::kChevronDown);
  Key(c, 0, 553, 24, 22);                            // blank cap for letters
  // W A S D and the arrow cluster: small keys in a 52 x 30 band.
  auto cluster = [&c](float y, const char* top, const char* const bottom[3], bool arrows) {
    const Kind kinds[4] = {Kind::kChevronUp, Kind::kChevronLeft, Kind::kChevronDown, Kind::kChevronRight};
    c.Fill(RoundBox({18.5f, y + 0.5f, 33.5f, y + 14.5f}, 2.5f), Solid(Hex(0x9FB2C4)));
    c.Fill(RoundBox({19.5f, y + 1.5f, 32.5f, y + 13}, 1.5f), VerticalGradient(y, kWhite, y + 14, Hex(0xE8EEF3)));
    for (int i = 0; i < 3; ++i) {
      const float x = 1 + i * 17.0f;
      c.Fill(RoundBox({x + 0.5f, y + 15.5f, x + 15.5f, y + 29.5f}, 2.5f), Solid(Hex(0x9FB2C4)));
      c.Fill(RoundBox({x + 1.5f, y + 16.5f, x + 14.5f, y + 28}, 1.5f), VerticalGradient(y + 15, kWhite, y + 29, Hex(0xE8EEF3)));
      if (arrows) {
        // With arrows, the bottom caps take kinds 1 to 3 (left, down, right) and the top cap takes
        // kinds[0], which is up.
        glyph::Draw(c, kinds[i + 1], x + 8, y + 22, 7, Hex(0x316534));
      } else {
        DrawTextCentred(c, bottom[i], 8, true, {x, y + 15, x + 16, y + 29}, Solid(Hex(0x316534)));
      }
    }
    if (arrows) {
      glyph::Draw(c, kinds[0], 26, y + 7.5f, 7, Hex(0x316534));
    } else {
      DrawTextCentred(c, top, 8, true, {18, y, 34, y + 14}, Solid(Hex(0x316534)));
    }
  };
  const char* const wasd[3] = {"A", "S", "D"};
  cluster(588, "W", wasd, false);
  // The top label "" is unused here, because arrows = true draws glyphs instead of text.
  cluster(628, "", wasd, true);
  // Centred at 689, which is 15 rows into the band that starts at 674.
  glyph::Draw(c, Kind::kFullscreen, 12, 689, 16, kAccent);  // full screen at 674
  return Single(c.ToImage());
}

Artwork AppIcon(bool player) {
  Artwork art;
  // Each size gets its own canvas; the corner radius is 22% of the size and the glyph 70%. player
  // selects the globe, otherwise the gamepad.
  for (int size : {16, 32, 48}) {
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    canvas.Fill(RoundBox({0.5f, 0.5f, s - 0.5f, s - 0.5f}, s * 0.22f),
                VerticalGradient(0, Hex(0x4AA6E6), s, kAccentDark));
    glyph::Draw(canvas, player ? glyph::Kind::kGlobe : glyph::Kind::kGamepad, s / 2, s / 2, s * 0.7f, kWhite);
    art.images.push_back(canvas.ToImage());
  }
  return art;
}

}  // namespace skin::art
