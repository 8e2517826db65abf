/*
 * Computes the progress bar's state and painting without a device. The setters keep min < max and
 * value within that range. BuildPalette and PaintPalette produce 17 colours: eight pairs of
 * gradient ends and a border. Bands, TextPlace and TextPasses turn the state into rectangles, a
 * text position and the text's draw passes. Read and Write move the properties through a bag.
 * FourColourPixels fills a 24-bit pixel buffer with a four-corner blend.
 */
#include "controls/core/progress_bar_model.h"

#include <algorithm>
#include <cstdio>

#include "controls/core/rounding.h"

namespace ctl {

namespace {

// The nine distinct colours of themes 1..9 as RRGGBB: indexes (0,1), (2,3),
// ... (14,15) share one colour, then the border.
constexpr std::uint32_t kThemes[9][9] = {
    {0xF8F6F2, 0xE9E3D3, 0xE2D7B6, 0xEFE9D7, 0xFBF4DF, 0xEFD585, 0xCBA639, 0xEDE0BB, 0xCCA83E},
    {0xF7F8F2, 0xE7E9D3, 0xDEE2B6, 0xEDEFD7, 0xF9FBDF, 0xE6EF85, 0xBECB39, 0xE9EDBB, 0xC0CC3E},
    {0xF2F8F3, 0xD3E9D5, 0xB6E2BA, 0xD7EFD9, 0xDFFBE1, 0x85EF8E, 0x39CB46, 0xBBEDBF, 0x3ECC4A},
    {0xF2F8F7, 0xD3E9E7, 0xB6E2DE, 0xD7EFED, 0xDFFBF9, 0x85EFE6, 0x39CBBE, 0xBBEDE9, 0x3ECCC0},
    {0xF3F2F8, 0xD5D3E9, 0xBAB6E2, 0xD9D7EF, 0xE1DFFB, 0x8E85EF, 0x4639CB, 0xBFBBED, 0x4A3ECC},
    {0xF8F2F7, 0xE9D3E7, 0xE2B6DE, 0xEFD7ED, 0xFBDFF9, 0xEF85E6, 0xCB39BE, 0xEDBBE9, 0xCC3EC0},
    {0xF8F2F2, 0xE9D3D3, 0xE2B6B6, 0xEFD7D7, 0xFBDFDF, 0xEF8585, 0xCB3939, 0xEDBBBB, 0xCC3E3E},
    {0xFAFDFE, 0xE4F3FC, 0xC7E6F9, 0xEDF7FD, 0xE1F7FF, 0x43D0FF, 0x3F70E9, 0x3FE2F6, 0x178BD3},
    {0xE7F3E8, 0xE1DBE1, 0xB3BDB3, 0xE2EEE2, 0xDFFBDF, 0x6CFF6C, 0x1AE41A, 0xD9F4D9, 0xBCB8BC},
};

// The table's red is in the high byte, while Colour holds red in the low byte and blue in the
// third, as R, G and B read it.
constexpr Colour FromHex(std::uint32_t rrggbb) { return Rgb(rrggbb >> 16, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }
std::uint32_t R(Colour c) { return c & 0xFF; }
std::uint32_t G(Colour c) { return (c >> 8) & 0xFF; }
std::uint32_t B(Colour c) { return (c >> 16) & 0xFF; }

// The shortest decimal form with 15 significant digits: 50, 12.5,
// 33.3333333333333.
std::u16string ShortDecimal(double v) {
  char buf[64];
  // %.15g drops trailing zeros and the decimal point, so 50.0 prints as 50.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

std::u16string Decimal(std::int32_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

Colour GreyOf(Colour c) {
  // Example: (10, 20, 31) averages 20.33 and becomes grey 20.
  const std::int32_t g = RoundHalfEven((R(c) + G(c) + B(c)) / 3.0);
  return Rgb(g, g, g);
}

Colour Lighten(Colour c, int n) {
  // Each channel is raised by n and capped at 255.
  auto up = [n](std::uint32_t ch) { return std::min<std::uint32_t>(255, ch + n); };
  return Rgb(up(R(c)), up(G(c)), up(B(c)));
}

Palette BuildPalette(std::int32_t theme, Colour custom1, Colour custom2, const Palette& previous) {
  Palette p = previous;
  if (theme >= 1 && theme <= 9) {
    // Each table colour fills both entries of a pair; the ninth becomes the border at index 16.
    for (int i = 0; i < 8; ++i) p[2 * i] = p[2 * i + 1] = FromHex(kThemes[theme - 1][i]);
    p[16] = FromHex(kThemes[theme - 1][8]);
  } else if (theme == 10) {
    const int lift[4] = {180, 50, 0, 80};
    for (int i = 0; i < 4; ++i) {
      // Theme 10 builds entries 0–7 from custom2 and 8–15 from custom1, each pair lifted by 180,
      // 50, 0 or 80. The border is custom1 unlifted.
      p[2 * i] = p[2 * i + 1] = Lighten(custom2, lift[i]);
      p[8 + 2 * i] = p[8 + 2 * i + 1] = Lighten(custom1, lift[i]);
    }
    p[16] = custom1;
  }
  // Any other theme number returns the previous palette unchanged.
  return p;
}

void ProgressBarModel::SetValue(std::int32_t v) { p_.value = std::clamp(v, p_.min, p_.max); }

void ProgressBarModel::SetMax(std::int32_t v) {
  v = std::max(v, 1);
  // Example: with min = 10, SetMax(5) gives max = 11, and the value is pulled down to 11 if it was
  // higher.
  if (v <= p_.min) v = p_.min + 1;
  p_.max = v;
  if (p_.value > p_.max) p_.value = p_.max;
}

void ProgressBarModel::SetMin(std::int32_t v) {
  // Min stays below max and never goes below 0. A max of 1 therefore leaves min at 0.
  if (v >= p_.max) v = p_.max - 1;
  v = std::max(v, 0);
  p_.min = v;
  if (p_.value < p_.min) p_.value = p_.min;
}

// The percentage is taken of max alone, not of the span from min, so with min = 20, max = 100 and
// value = 20 the result is 20%.
double ProgressBarModel::Percent() const { return static_cast<double>(p_.value) * 100.0 / p_.max; }

// Halves round to even: 50% of a length of 5 fills 2, and 50% of 7 fills 4.
int ProgressBarModel::Fill(int length) const { return RoundHalfEven(length * Percent() / 100.0); }

std::u16string ProgressBarModel::DisplayText() const {
  switch (p_.textStyle) {
    case 1: return Decimal(p_.value);
    case 2: return ShortDecimal(Percent()) + u"%";
    case 3: return p_.text;
    default: return {};
  }
}

Palette ProgressBarModel::PaintPalette() {
  // The new palette is kept, so a theme outside 1..10 keeps showing whatever was built last.
  palette_ = BuildPalette(p_.theme, p_.custom1, p_.custom2, palette_);
  Palette shown = palette_;
  // Only the returned copy is greyed, so the stored palette keeps its colours when the bar is
  // enabled again.
  if (!p_.enabled)
    for (Colour& c : shown) c = GreyOf(c);
  return shown;
}

std::vector<GradientBand> ProgressBarModel::Bands(int w, int h, const Palette& c) const {
  std::vector<GradientBand> bands;
  // The fill bands are added only for a value of 1 or more, so at 0 just the two background halves
  // are listed.
  const bool bar = p_.value >= 1;
  if (p_.orientations == 1) {
    // Orientation 1 splits the height into a top and a bottom half, and the fill runs along the
    // width. Orientation 2 below splits the width and fills along the height. Any other
    // orientation gives no bands.
    const int half = RoundHalfEven(h / 2.0);
    const int fill = Fill(w);
    bands.push_back({0, 0, w, half, c[0], c[2], 1});
    bands.push_back({0, half, w, h, c[4], c[6], 1});
    if (bar) {
      bands.push_back({0, 0, fill, half, c[8], c[10], 1});
      bands.push_back({0, half, fill, h, c[12], c[14], 1});
    }
  } else if (p_.orientations == 2) {
    const int half = RoundHalfEven(w / 2.0);
    const int fill = Fill(h);
    bands.push_back({0, 0, half, h, c[0], c[2], 0});
    bands.push_back({half, 0, w, h, c[4], c[6], 0});
    if (bar) {
      bands.push_back({0, 0, half, fill, c[8], c[10], 0});
      bands.push_back({half, 0, w, fill, c[12], c[14], 0});
    }
  }
  return bands;
}

void ProgressBarModel::TextPlace(int w, int h, int tw, int th, int& x, int& y) const {
  const int a = p_.textAlignment;
  if (a < 1 || a > 9) {
    x = 1;
    y = 0;
    return;
  }
  const int column = (a - 1) / 3;  // 1-3 left, 4-6 centre, 7-9 right
  const int row = (a - 1) % 3;     // 1,4,7 top; 2,5,8 middle; 3,6,9 bottom
  // Example: alignment 5 with w = 100, tw = 20, h = 20 and th = 10 gives column 1 and row 1, so x
  // = round(39) = 39 and y = round(4) = 4.
  x = column == 0 ? 1 : column == 1 ? RoundHalfEven(w / 2.0 - tw / 2.0 - 1) : w - tw - 3;
  y = row == 0 ? 0 : row == 1 ? RoundHalfEven(h / 2.0 - th / 2.0 - 1) : h - th - 1;
}

std::vector<TextPass> ProgressBarModel::TextPasses() const {
  // A disabled bar greys the text and the effect colour, but the fixed grey shadow stays the same.
  const Colour text = p_.enabled ? p_.textForeColor : GreyOf(p_.textForeColor);
  const Colour effect = p_.enabled ? p_.textEffectColor : GreyOf(p_.textEffectColor);
  const Colour grey = Rgb(128, 128, 128);
  switch (p_.textEffect) {
    // The passes are listed in drawing order, with the text itself always last so that it lies
    // over its effect.
    case 1: return {{0, 0, text}};
    case 2: return {{-1, -1, effect}, {1, 1, grey}, {0, 0, text}};
    case 3: return {{1, 1, effect}, {-1, -1, grey}, {0, 0, text}};
    // Effect 4 outlines the text by drawing the effect colour one pixel off in each of the four
    // directions.
    case 4: return {{1, 0, effect}, {-1, 0, effect}, {0, -1, effect}, {0, 1, effect}, {0, 0, text}};
    case 5: return {{1, 1, effect}, {0, 0, text}};
    default: return {};
  }
}

void ProgressBarModel::Read(const PropertyBag& bag, const std::u16string& hostName) {
  // Max is read before Min and Value, so each setter clamps against the range already loaded.
  SetMax(bag.ReadInt("Max", 100));
  SetMin(bag.ReadInt("Min", 0));
  SetValue(bag.ReadInt("Value", 50));
  SetRoundedValue(bag.ReadInt("RoundedValue", 5));
  SetEnabled(bag.ReadBool("Enabled", true));
  SetTheme(bag.ReadInt("Theme", 1));
  SetTextStyle(bag.ReadInt("TextStyle", 1));
  SetOrientations(bag.ReadInt("Orientations", 1));
  // A missing Text defaults to the host's name for the control.
  SetText(bag.ReadText("Text", hostName));
  SetTextEffectColor(static_cast<Colour>(bag.ReadInt("TextEffectColor", static_cast<std::int32_t>(Rgb(200, 200, 200)))));
  SetTextEffect(bag.ReadInt("TextEffect", 1));
  SetTextAlignment(bag.ReadInt("TextAlignment", 5));
  SetTextFont(bag.ReadFont("TextFont", FontSpec{}));
  SetTextForeColor(static_cast<Colour>(bag.ReadInt("TextForeColor", 0)));
  SetCustomColor2(static_cast<Colour>(bag.ReadInt("PBSCustomeColor2", 0)));
  SetCustomColor1(static_cast<Colour>(bag.ReadInt("PBSCustomeColor1", 0)));
}

void ProgressBarModel::Write(PropertyBag& bag, const std::u16string& hostName) const {
  auto putInt = [&bag](const char* key, std::int32_t v, std::int32_t def) {
    // Only values that differ from the defaults Read uses are stored, so a property at its default
    // reads back the same.
    if (v != def) bag.Write(key, v);
  };
  auto putColour = [&putInt](const char* key, Colour v, Colour def) {
    putInt(key, static_cast<std::int32_t>(v), static_cast<std::int32_t>(def));
  };
  putInt("Orientations", p_.orientations, 1);
  putInt("Max", p_.max, 100);
  putInt("Min", p_.min, 0);
  putInt("Value", p_.value, 50);
  putInt("RoundedValue", p_.roundedValue, 5);
  // Enabled is stored only when false, matching Read's default of true.
  if (!p_.enabled) bag.Write("Enabled", false);
  putInt("Theme", p_.theme, 1);
  putInt("TextStyle", p_.textStyle, 1);
  // The font is stored only when it has a face name.
  if (!p_.textFont.face.empty()) bag.Write("TextFont", p_.textFont);
  putColour("TextForeColor", p_.textForeColor, 0);
  putInt("TextAlignment", p_.textAlignment, 5);
  // Compared with what a read would give back (the host's name for the
  // control), so an empty caption survives a save and load.
  if (p_.text != hostName) bag.Write("Text", p_.text);
  putColour("TextEffectColor", p_.textEffectColor, Rgb(200, 200, 200));
  putInt("TextEffect", p_.textEffect, 1);
  putColour("PBSCustomeColor2", p_.custom2, 0);
  putColour("PBSCustomeColor1", p_.custom1, 0);
}

// Returns rows of Dib24Stride(w) bytes with pixels in B, G, R order. Each row first blends the top
// and bottom corners down the left and right sides, then blends across. A width or height below 1
// gives an empty buffer.
std::vector<std::uint8_t> FourColourPixels(int w, int h, Colour tl, Colour tr, Colour bl, Colour br) {
  if (w < 1 || h < 1) return {};
  const int stride = Dib24Stride(w);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(stride) * h, 0);
  auto mix = [](std::uint32_t a, std::uint32_t b, double t) {
    return static_cast<std::uint8_t>(RoundHalfEven(a + (static_cast<double>(b) - a) * t));
  };
  for (int y = 0; y < h; ++y) {
    // With one row or one column the fraction is 0, so only the top or left corner colours are
    // used.
    const double ty = h > 1 ? static_cast<double>(y) / (h - 1) : 0.0;
    const std::uint32_t lr = mix(R(tl), R(bl), ty), lg = mix(G(tl), G(bl), ty), lb = mix(B(tl), B(bl), ty);
    const std::uint32_t rr = mix(R(tr), R(br), ty), rg = mix(G(tr), G(br), ty), rb = mix(B(tr), B(br), ty);
    std::uint8_t* row = px.data() + static_cast<std::size_t>(stride) * y;
    for (int x = 0; x < w; ++x) {
      // Example: with w = 3 the columns use fractions 0, 0.5 and 1, so the middle column lies
      // halfway between the two side colours.
      const double tx = w > 1 ? static_cast<double>(x) / (w - 1) : 0.0;
      row[3 * x + 0] = mix(lb, rb, tx);
      row[3 * x + 1] = mix(lg, rg, tx);
      row[3 * x + 2] = mix(lr, rr, tx);
    }
  }
  return px;
}

}  // namespace ctl
