// Window, dialog and page backgrounds. Sizes are the windows' own (their
// round regions cut the corners), so the art fills them edge to edge.
#include <cmath>
#include <numbers>

#include "tools/skin/art/common.h"

namespace skin::art {
namespace {

using namespace palette;

void MainBand(Canvas& canvas, int xOffset) {
  for (int y = 0; y < kMainBandHeight && y < canvas.height(); ++y) {
    canvas.FillRect({0, static_cast<float>(y), static_cast<float>(canvas.width()), static_cast<float>(y + 1)},
                    Solid(MainBandColour(static_cast<float>(y))));
  }
  (void)xOffset;
}

// The product mark: a rounded square with a game pad, white on the band.
void ProductMark(Canvas& canvas, float cx, float cy, float size, const Colour& plate, const Colour& ink) {
  const float h = size / 2;
  canvas.Fill(RoundBox({cx - h, cy - h, cx + h, cy + h}, size * 0.26f), Solid(plate));
  glyph::Draw(canvas, glyph::Kind::kGamepad, cx, cy + size * 0.02f, size * 0.7f, ink);
}

}  // namespace

Artwork MainWindowBackground() {
  Canvas canvas(801, 589);
  canvas.Clear(kPage);
  MainBand(canvas, 0);
  // The frame continues the band around the page container (4, 34, 791, 550).
  canvas.FillRect({0, 34, 4, 589}, VerticalGradient(34, kAccent, 589, kAccentDark));
  canvas.FillRect({795, 34, 801, 589}, VerticalGradient(34, kAccent, 589, kAccentDark));
  canvas.FillRect({0, 584, 801, 589}, Solid(kAccentDark));
  canvas.FillRect({4, 34, 795, 35}, Solid(Hex(0x1F74B3)));
  ProductMark(canvas, 24, 17, 24, WithAlpha(kWhite, 0.18f), kWhite);
  return Single(canvas.ToImage());
}

Artwork TitleLogo() {
  // logo.bmp's (40, 8) lies at the strip's origin, which the window places
  // at (45, 8): so this picture is the band as seen from window x 5.
  const TextMask zuvo = RenderText("Zuvo", 17, true);
  const TextMask box = RenderText("盒子", 15, true);
  const int baseline = 25;
  Canvas text(212, 33);
  text.DrawMask(zuvo.coverage, zuvo.width, zuvo.height, 44, baseline - zuvo.height, Solid(kWhite));
  text.DrawMask(box.coverage, box.width, box.height, 44 + zuvo.width + 4, baseline - box.height + 1,
                Solid(Hex(0xDDEEFB)));
  Canvas band(212, 33);
  MainBand(band, 5);
  band.Draw(text, 0, 0);
  return Single(band.Flatten(kAccent));
}

Artwork AboutBackground() {
  Canvas canvas = DialogChrome(419, 256, 30, 44);
  // A banner with the mark on the left of the body.
  canvas.FillRect({1, 30, 418, 120}, VerticalGradient(30, kAccentMist, 120, kWhite));
  ProductMark(canvas, 62, 78, 56, kAccent, kWhite);
  canvas.Fill(Capsule(30, 140, 389, 140, 0.5f), Solid(kLineSoft));
  return Single(canvas.Flatten(kWhite));
}

Artwork LoginBackground() {
  // The footer leaves room above it for the message box (rows 163-192).
  Canvas canvas = DialogChrome(334, 227, 30, 32);
  // Faint field wells where the name and password boxes sit.
  return Single(canvas.Flatten(kWhite));
}

Artwork RegisterBackground() {
  Canvas canvas = DialogChrome(401, 348, 30, 48);
  return Single(canvas.Flatten(kWhite));
}

Artwork SettingsBackground() {
  Canvas canvas = DialogChrome(421, 323, 30, 48);
  // Two soft group panels: start-up options and the cache.
  canvas.Fill(RoundBox({16, 46, 405, 142}, 5), Solid(kPanel));
  canvas.Fill(Ring(RoundBox({16.5f, 46.5f, 404.5f, 141.5f}, 5), 0.5f), Solid(kLineSoft));
  canvas.Fill(RoundBox({16, 156, 405, 258}, 5), Solid(kPanel));
  canvas.Fill(Ring(RoundBox({16.5f, 156.5f, 404.5f, 257.5f}, 5), 0.5f), Solid(kLineSoft));
  return Single(canvas.Flatten(kWhite));
}

Artwork CornerPopupBackground() {
  Canvas canvas = DialogChrome(310, 200, 28, 0);
  return Single(canvas.Flatten(kWhite));
}

Artwork LoginErrorBackground() {
  Canvas canvas(300, 30);
  canvas.Clear(kWhite);
  canvas.Fill(RoundBox({0.5f, 0.5f, 299.5f, 29.5f}, 4), Solid(Hex(0xF2C9C4)));
  canvas.Fill(RoundBox({1.5f, 1.5f, 298.5f, 28.5f}, 3), Solid(Hex(0xFDF1EF)));
  canvas.Fill(Circle(15, 15, 7), Solid(kDanger));
  canvas.Fill(Capsule(15, 11, 15, 15.5f, 1.1f), Solid(kWhite));
  canvas.Fill(Circle(15, 18.6f, 1.2f), Solid(kWhite));
  return Single(canvas.Flatten(kWhite));
}

Artwork LibraryBackground() {
  Canvas canvas(791, 550);
  canvas.Clear(kPage);
  // Tiles live on the page colour; a soft top fade and a thin rule frame the
  // grid, and the knob row sits on a faint base band.
  canvas.FillRect({0, 0, 791, 24}, VerticalGradient(0, kWhite, 24, kPage));
  canvas.FillRect({0, 516, 791, 550}, VerticalGradient(516, kPage, 550, Hex(0xF0F3F6)));
  canvas.FillRect({20, 515, 771, 516}, Solid(kLineSoft));
  return Single(canvas.Flatten(kPage));
}

Artwork FindBarBackground() {
  Canvas canvas(791, 46);
  canvas.Clear(kWhite);
  canvas.FillRect({0, 0, 791, 46}, VerticalGradient(0, kWhite, 46, Hex(0xEEF2F6)));
  canvas.FillRect({0, 45, 791, 46}, Solid(kLine));
  // The search field's well at the right end of the bar.
  canvas.Fill(RoundBox({617.5f, 11.5f, 755.5f, 34.5f}, 3), Solid(Hex(0xC9D3DD)));
  canvas.Fill(RoundBox({618.5f, 12.5f, 754.5f, 33.5f}, 2), Solid(kWhite));
  return Single(canvas.Flatten(kWhite));
}

Artwork DownloadPanel() {
  Canvas canvas(791, 120);
  canvas.Clear(kWhite);
  canvas.FillRect({0, 0, 791, 120}, VerticalGradient(0, kAccentMist, 120, kWhite));
  canvas.FillRect({0, 0, 791, 1}, Solid(kLine));
  // A download arrow badge at the left.
  canvas.Fill(Circle(48, 60, 26), Solid(kAccentPale));
  canvas.Fill(Capsule(48, 44, 48, 66, 2.2f), Solid(kAccent));
  canvas.Fill(Polygon({{38, 60}, {58, 60}, {48, 71}}), Solid(kAccent));
  canvas.Fill(Capsule(37, 76, 59, 76, 2.0f), Solid(kAccent));
  return Single(canvas.Flatten(kWhite));
}

Artwork LoadingBackground() {
  Canvas canvas(791, 120);
  canvas.Clear(kWhite);
  canvas.FillRect({0, 0, 791, 120}, VerticalGradient(0, kWhite, 120, kAccentMist));
  return Single(canvas.Flatten(kWhite));
}

Artwork LoadingAnimation() {
  Artwork art;
  const int frames = 12;
  for (int f = 0; f < frames; ++f) {
    Canvas canvas(32, 32);
    for (int i = 0; i < 12; ++i) {
      const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 6 - std::numbers::pi_v<float> / 2;
      // The brightest dash leads; the others fade behind it.
      const int age = (f - i + frames) % frames;
      const float strength = 1.0f - static_cast<float>(age) / frames;
      const Colour c = Mix(Hex(0xD5E6F4), kAccent, strength);
      canvas.Fill(Capsule(16 + 8 * std::cos(a), 16 + 8 * std::sin(a), 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), 1.6f),
                  Solid(c));
    }
    art.images.push_back(canvas.Flatten(kWhite));
    art.delaysCentiseconds.push_back(8);
  }
  return art;
}

Artwork FrameSkin() {
  // Geometry read by the frame control (pixels): title band rows 0-36 with
  // 33 showing; left end 0-36, middle tile x 20-40, right end the last 67;
  // side edges 4 wide from row 53; the bottom edge is the last 4 rows.
  const int w = 240, h = 120;
  Canvas canvas(w, h);
  canvas.Clear(kAccent);
  for (int y = 0; y < 37; ++y) {
    canvas.FillRect({0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y + 1)},
                    Solid(MainBandColour(static_cast<float>(y))));
  }
  // Inside of the frame (never shown; the form's own surface is there).
  canvas.FillRect({4, 37, static_cast<float>(w - 4), static_cast<float>(h - 4)}, Solid(kPage));
  // Side and bottom edges: the accent, a shade darker towards the bottom.
  canvas.FillRect({0, 37, 4, static_cast<float>(h)}, VerticalGradient(37, kAccent, static_cast<float>(h), kAccentDark));
  canvas.FillRect({static_cast<float>(w - 4), 37, static_cast<float>(w), static_cast<float>(h)},
                  VerticalGradient(37, kAccent, static_cast<float>(h), kAccentDark));
  canvas.FillRect({0, static_cast<float>(h - 4), static_cast<float>(w), static_cast<float>(h)}, Solid(kAccentDark));
  return Single(canvas.Flatten(kAccent));
}

Artwork PlayerLogo() {
  Canvas canvas(132, 30);
  for (int y = 0; y < 30; ++y)
    canvas.FillRect({0, static_cast<float>(y), 132, static_cast<float>(y + 1)},
                    Solid(MainBandColour(static_cast<float>(y + 3))));
  canvas.Fill(RoundBox({4, 4, 26, 26}, 6), Solid(WithAlpha(kWhite, 0.2f)));
  glyph::Draw(canvas, glyph::Kind::kGlobe, 15, 15, 15, kWhite);
  const TextMask word = RenderText("Pondrix", 16, true);
  canvas.DrawMask(word.coverage, word.width, word.height, 32, 15 - word.height / 2, Solid(kWhite));
  return Single(canvas.Flatten(kAccent));
}

// The toolbar under a game: a light gradient bar with a hairline on top.
Colour ToolbarColour(float y) { return Mix(Hex(0xFBFCFD), Hex(0xE3E9EF), y / 52.0f); }

Artwork ToolbarMiddle() {
  Canvas canvas(16, 52);
  canvas.FillRect({0, 0, 16, 52}, [](float, float y) { return ToolbarColour(y); });
  canvas.FillRect({0, 0, 16, 1}, Solid(kLine));
  canvas.FillRect({0, 1, 16, 2}, Solid(kWhite));
  return Single(canvas.Flatten(kWhite));
}

Artwork ToolbarLeft() {
  Canvas canvas(8, 52);
  canvas.Clear(kAccent);  // the frame colour outside the rounded end
  Canvas bar(8, 52);
  bar.Fill(RoundBox({0, 0, 16, 52}, 4), [](float, float y) { return ToolbarColour(y); });
  bar.Fill(Ring(RoundBox({0.5f, 0.5f, 16, 52}, 4), 0.5f), Solid(kLine));
  canvas.Draw(bar, 0, 0);
  return Single(canvas.Flatten(kAccent));
}

Artwork ToolbarRight() {
  Canvas canvas(8, 52);
  canvas.Clear(kAccent);
  Canvas bar(8, 52);
  bar.Fill(RoundBox({-8, 0, 8, 52}, 4), [](float, float y) { return ToolbarColour(y); });
  bar.Fill(Ring(RoundBox({-8, 0.5f, 7.5f, 52}, 4), 0.5f), Solid(kLine));
  canvas.Draw(bar, 0, 0);
  return Single(canvas.Flatten(kAccent));
}

Artwork ToolbarInfoPanel() {
  Canvas canvas(120, 52);
  canvas.FillRect({0, 0, 120, 52}, [](float, float y) { return ToolbarColour(y); });
  canvas.FillRect({0, 0, 120, 1}, Solid(kLine));
  canvas.FillRect({0, 1, 120, 2}, Solid(kWhite));
  canvas.Fill(RoundBox({10, 12, 38, 40}, 7), Solid(kAccent));
  glyph::Draw(canvas, glyph::Kind::kGamepad, 24, 26.5f, 19, kWhite);
  canvas.FillRect({119, 10, 120, 42}, Solid(kLine));
  return Single(canvas.Flatten(kWhite));
}

}  // namespace skin::art
