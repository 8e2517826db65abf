#pragma once
// ProgressBar without the window: the clamped values, the filled share, the
// colour themes, the text and where and how it is drawn, the bands of the
// bar and the stored properties. Colours are 0x00BBGGRR, as COLORREF.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/core/property_bag.h"

namespace ctl {

using Colour = std::uint32_t;

constexpr Colour Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }
// The average of red, green and blue in all three channels.
Colour GreyOf(Colour c);
// Each channel raised by n and capped at 255.
Colour Lighten(Colour c, int n);

inline constexpr int kPaletteSize = 17;
using Palette = std::array<Colour, kPaletteSize>;

// Themes 1..10 give their palette; any other value leaves `previous`.
Palette BuildPalette(std::int32_t theme, Colour custom1, Colour custom2, const Palette& previous);

// One two-colour gradient band: (left, top) to the right and bottom edges.
struct GradientBand {
  int left, top, right, bottom;
  Colour from, to;
  int direction;  // 0 left to right, 1 top to bottom
};

// One printing of the text, offset from its place.
struct TextPass {
  int dx, dy;
  Colour colour;
};

inline constexpr char16_t kProgressBarDefaultCaption[] = u"ProgressBar";

struct ProgressBarProps {
  std::int32_t value = 50;
  std::int32_t max = 100;
  std::int32_t min = 0;
  std::int32_t roundedValue = 5;
  bool enabled = true;
  std::int32_t theme = 1;
  std::int32_t textStyle = 3;
  std::int32_t orientations = 1;
  std::int32_t textAlignment = 5;
  std::u16string text = kProgressBarDefaultCaption;
  Colour textEffectColor = Rgb(255, 255, 255);
  std::int32_t textEffect = 5;
  Colour textForeColor = 0;
  FontSpec textFont;        // empty face: the host form's font
  Colour custom1 = 0;       // PBSCustomeColor1: bar of theme 10
  Colour custom2 = 0;       // PBSCustomeColor2: background of theme 10
};

class ProgressBarModel {
 public:
  const ProgressBarProps& Props() const { return p_; }

  // The clamping setters: Value within Min..Max; Max at least 1 and above
  // Min; Min below Max and at least 0. Value follows a moved bound.
  void SetValue(std::int32_t v);
  void SetMax(std::int32_t v);
  void SetMin(std::int32_t v);
  void SetRoundedValue(std::int32_t v) { p_.roundedValue = v; }
  void SetEnabled(bool v) { p_.enabled = v; }
  void SetTheme(std::int32_t v) { p_.theme = v; }
  void SetTextStyle(std::int32_t v) { p_.textStyle = v; }
  void SetOrientations(std::int32_t v) { p_.orientations = v; }
  void SetTextAlignment(std::int32_t v) { p_.textAlignment = v; }
  void SetText(const std::u16string& v) { p_.text = v; }
  void SetTextEffectColor(Colour v) { p_.textEffectColor = v; }
  void SetTextEffect(std::int32_t v) { p_.textEffect = v; }
  void SetTextForeColor(Colour v) { p_.textForeColor = v; }
  void SetTextFont(const FontSpec& font) { p_.textFont = font; }
  void SetCustomColor1(Colour v) { p_.custom1 = v; }
  void SetCustomColor2(Colour v) { p_.custom2 = v; }

  // Value x 100 / Max: the share is Value / Max (Min is not subtracted).
  double Percent() const;
  // The filled length of a bar `length` pixels long, halves to even.
  int Fill(int length) const;
  // The text for TextStyle: the value, the percentage or Text; empty = none.
  std::u16string DisplayText() const;
  bool HasText() const { return p_.textStyle >= 1 && p_.textStyle <= 3; }

  // The palette for this paint (the theme's, greyed when disabled); a theme
  // outside 1..10 keeps the last one built.
  Palette PaintPalette();
  // The bands of a w x h control, background first, for the palette.
  std::vector<GradientBand> Bands(int w, int h, const Palette& palette) const;
  // Top-left of the text of size tw x th in a w x h control.
  void TextPlace(int w, int h, int tw, int th, int& x, int& y) const;
  // The printings of the text, in order (empty: no text is drawn).
  std::vector<TextPass> TextPasses() const;

  // Stored properties: read through the setters in their order, with the
  // defaults of a control read back (`hostName` is the caption then).
  void Read(const PropertyBag& bag, const std::u16string& hostName);
  void Write(PropertyBag& bag, const std::u16string& hostName) const;

 private:
  ProgressBarProps p_;
  Palette palette_{};  // all black until a valid theme is built
};

// The bilinear blend of four corner colours as a top-down 24-bit DIB
// (blue, green, red; rows padded to four bytes). Empty below 1 x 1.
std::vector<std::uint8_t> FourColourPixels(int w, int h, Colour topLeft, Colour topRight, Colour bottomLeft,
                                           Colour bottomRight);
inline int Dib24Stride(int w) { return (w * 3 + 3) & ~3; }

}  // namespace ctl
