/*
 * Tests ProgressBarModel: clamping of Min, Max and Value, the fill width and display text, and the
 * 17-entry palettes built per theme and greyed when disabled. It also covers property bag read and
 * write order and defaults, text placement and effect passes, and gradient bands per orientation.
 * FourColourPixels is tested filling a buffer from four corner colours. Setters change the model's
 * stored properties, and the band checks hand PaintPalette's result to Bands.
 */
#include "controls/core/progress_bar_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctl {
namespace {

TEST(ProgressBarModel, ClampSequence) {
  // Each step is applied to the state the previous steps left.
  struct Step {
    const char* what;
    int arg;
    int min, max, value;
  };
  // Traced rules: Min is kept at least 0 and below Max, Max is kept above Min, and Value stays
  // within both. The last step sets Max 20 under Min 30, so 31 is stored.
  const Step steps[] = {
      {"Max", 0, 0, 1, 1},       // Max 0 stores 1; Value lowered to it
      {"Max", 200, 0, 200, 1},   //
      {"Value", 500, 0, 200, 200},
      {"Min", 200, 199, 200, 200},  // Min = Max stores Max - 1
      {"Max", 50, 199, 200, 200},   // not above Min: Min + 1
      {"Min", -5, 0, 200, 200},     // at least 0
      {"Value", -3, 0, 200, 0},
      {"Min", 30, 30, 200, 30},  // Value raised to the new Min
      {"Max", 20, 30, 31, 30},
  };
  ProgressBarModel m;
  for (const Step& s : steps) {
    // Copied into std::string so the comparisons below compare text rather than pointers.
    const std::string what = s.what;
    if (what == "Max") m.SetMax(s.arg);
    if (what == "Min") m.SetMin(s.arg);
    if (what == "Value") m.SetValue(s.arg);
    // The trace is pushed after the setter, so failures in the checks below name the step that
    // produced them.
    SCOPED_TRACE(what + " " + std::to_string(s.arg));
    EXPECT_EQ(m.Props().min, s.min);
    EXPECT_EQ(m.Props().max, s.max);
    EXPECT_EQ(m.Props().value, s.value);
  }
}

TEST(ProgressBarModel, ShareIsValueOverMaxAndTextsAreExact) {
  ProgressBarModel m;
  m.SetMin(20);
  m.SetValue(20);
  // The default Max is 100 here, so 20/100 of 500 px gives 100; Min does not shift the share.
  EXPECT_EQ(m.Fill(500), 100);  // a fifth, not zero
  m.SetMin(0);
  m.SetMax(3);
  m.SetValue(1);
  m.SetTextStyle(2);
  // Style 2 shows the share as a percentage with fifteen significant digits: 1 of 3 gives
  // 33.3333333333333.
  EXPECT_EQ(m.DisplayText(), u"33.3333333333333%");
  m.SetMax(100);
  m.SetValue(50);
  EXPECT_EQ(m.DisplayText(), u"50%");
  m.SetTextStyle(1);
  // Style 1 shows the bare value, style 3 the stored Text and style 4 nothing.
  EXPECT_EQ(m.DisplayText(), u"50");
  m.SetTextStyle(3);
  m.SetText(u"下载");
  EXPECT_EQ(m.DisplayText(), u"下载");
  m.SetTextStyle(4);
  EXPECT_EQ(m.DisplayText(), u"");
  // Halves go to even: 5 of 100 over 10 px is 0.5 -> 0; 15 -> 1.5 -> 2.
  m.SetValue(5);
  EXPECT_EQ(m.Fill(10), 0);
  m.SetValue(15);
  EXPECT_EQ(m.Fill(10), 2);
}

TEST(ProgressBarModel, PaletteRowPerTheme) {
  // theme, index 0, index 10, index 16 (RRGGBB as in the theme table)
  struct Row {
    int theme;
    std::uint32_t c0, c10, c16;
  };
  const Row rows[] = {{1, 0xF8F6F2, 0xEFD585, 0xCCA83E}, {2, 0xF7F8F2, 0xE6EF85, 0xC0CC3E},
                      {3, 0xF2F8F3, 0x85EF8E, 0x3ECC4A}, {4, 0xF2F8F7, 0x85EFE6, 0x3ECCC0},
                      {5, 0xF3F2F8, 0x8E85EF, 0x4A3ECC}, {6, 0xF8F2F7, 0xEF85E6, 0xCC3EC0},
                      {7, 0xF8F2F2, 0xEF8585, 0xCC3E3E}, {8, 0xFAFDFE, 0x43D0FF, 0x178BD3},
                      {9, 0xE7F3E8, 0x6CFF6C, 0xBCB8BC}};
  // Turns an RRGGBB literal into Rgb(red, green, blue), so the table can be written as the theme
  // table writes it.
  auto hex = [](std::uint32_t v) { return Rgb(v >> 16, (v >> 8) & 0xFF, v & 0xFF); };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.theme);
    const Palette p = BuildPalette(r.theme, 0, 0, Palette{});
    EXPECT_EQ(p[0], hex(r.c0));
    // Entries come in equal pairs, 0 and 1, 10 and 11, and so on; entry 16 stands alone.
    EXPECT_EQ(p[1], p[0]);
    EXPECT_EQ(p[10], hex(r.c10));
    EXPECT_EQ(p[11], p[10]);
    EXPECT_EQ(p[16], hex(r.c16));
  }
  // Theme 1's every pair in full.
  const Palette t1 = BuildPalette(1, 0, 0, Palette{});
  const std::uint32_t pairs[8] = {0xF8F6F2, 0xE9E3D3, 0xE2D7B6, 0xEFE9D7, 0xFBF4DF, 0xEFD585, 0xCBA639, 0xEDE0BB};
  // Each odd entry 2i+1 matches the i-th pair colour, so pairs[5] equals the index 10 colour in
  // the row table above.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t1[2 * i + 1], hex(pairs[i])) << i;
}

TEST(ProgressBarModel, ThemeTenAndOutOfRangeThemes) {
  const Palette black = BuildPalette(10, 0, 0, Palette{});
  // Theme 10 uses the levels 180, 50, 0, 80 twice, one level per pair; with both colours 0 they
  // are plain greys and entry 16 is black.
  const int levels[8] = {180, 50, 0, 80, 180, 50, 0, 80};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(black[2 * i], Rgb(levels[i], levels[i], levels[i])) << i;
    EXPECT_EQ(black[2 * i + 1], black[2 * i]);
  }
  EXPECT_EQ(black[16], 0u);
  // Capping at 255 per channel: bar colour (100, 220, 10), background (250, 0, 90).
  const Palette capped = BuildPalette(10, Rgb(100, 220, 10), Rgb(250, 0, 90), Palette{});
  // The first four pairs add the level to the background: 250+180 caps at 255, 0+180 is 180, and
  // 90+180 caps at 255.
  EXPECT_EQ(capped[0], Rgb(255, 180, 255));
  EXPECT_EQ(capped[2], Rgb(255, 50, 140));
  EXPECT_EQ(capped[6], Rgb(255, 80, 170));
  // The last four pairs add the level to the bar colour instead: 100+180 and 220+180 cap at 255,
  // and 10+180 is 190. With level 0, entry 12 is the bar colour itself, as is entry 16.
  EXPECT_EQ(capped[8], Rgb(255, 255, 190));
  EXPECT_EQ(capped[12], Rgb(100, 220, 10));
  EXPECT_EQ(capped[16], Rgb(100, 220, 10));
  // Outside 1..10 the palette stays as it was: black when new, the last
  // valid theme after one was built.
  ProgressBarModel m;
  // Theme 0 is out of range, so a new model's palette stays all zero.
  m.SetTheme(0);
  const Palette fresh = m.PaintPalette();
  for (Colour c : fresh) EXPECT_EQ(c, 0u);
  m.SetTheme(3);
  const Palette three = m.PaintPalette();
  m.SetTheme(11);
  // Theme 11 is out of range too and leaves the theme 3 palette in place.
  EXPECT_EQ(m.PaintPalette(), three);
}

TEST(ProgressBarModel, GreyRoundsTheAverage) {
  EXPECT_EQ(GreyOf(Rgb(0, 0, 1)), Rgb(0, 0, 0));        // 0.33
  EXPECT_EQ(GreyOf(Rgb(0, 1, 1)), Rgb(1, 1, 1));        // 0.67
  EXPECT_EQ(GreyOf(Rgb(255, 255, 254)), Rgb(255, 255, 255));
  // The sum 434 over 3 is 144.67, rounded to 145.
  EXPECT_EQ(GreyOf(Rgb(0xCC, 0xA8, 0x3E)), Rgb(145, 145, 145));  // 434 / 3
  ProgressBarModel m;
  m.SetEnabled(false);
  // When disabled, every palette entry is already its own grey.
  for (Colour c : m.PaintPalette()) EXPECT_EQ(c, GreyOf(c));
  m.SetTextForeColor(Rgb(255, 0, 0));
  m.SetTextEffect(1);
  // Disabled text is greyed too: red 255 averages to 85.
  EXPECT_EQ(m.TextPasses()[0].colour, Rgb(85, 85, 85));
}

TEST(ProgressBarModel, NewAndReadDefaults) {
  ProgressBarModel fresh;
  // A new model and one read from an empty bag start from different defaults.
  EXPECT_EQ(fresh.Props().textStyle, 3);
  EXPECT_EQ(fresh.Props().textEffect, 5);
  EXPECT_EQ(fresh.Props().textEffectColor, Rgb(255, 255, 255));
  EXPECT_EQ(fresh.DisplayText(), kProgressBarDefaultCaption);
  ProgressBarModel read;
  const PropertyBag empty;
  read.Read(empty, u"ProgressBar1");
  EXPECT_EQ(read.Props().textStyle, 1);
  // After Read, style 1 shows the value 50, and Text takes the name passed to Read.
  EXPECT_EQ(read.DisplayText(), u"50");  // the value, not the caption
  EXPECT_EQ(read.Props().text, u"ProgressBar1");
  EXPECT_EQ(read.Props().textEffect, 1);
  EXPECT_EQ(read.Props().textEffectColor, Rgb(200, 200, 200));
  const std::vector<std::string> order = {"Max", "Min", "Value", "RoundedValue", "Enabled", "Theme",
                                          "TextStyle", "Orientations", "Text", "TextEffectColor", "TextEffect",
                                          "TextAlignment", "TextFont", "TextForeColor", "PBSCustomeColor2",
                                          "PBSCustomeColor1"};
  // Reading an empty bag still asks for every key, in this order, and the bag records the keys
  // asked for.
  EXPECT_EQ(empty.ReadKeys(), order);
}

TEST(ProgressBarModel, WriteOrderOmitsDefaultsAndTextRoundTrips) {
  ProgressBarModel m;
  const PropertyBag none;
  m.Read(none, u"PB");
  PropertyBag unchanged;
  m.Write(unchanged, u"PB");
  // Values that equal the read defaults are not written at all.
  EXPECT_TRUE(unchanged.WrittenKeys().empty());

  m.SetOrientations(2);
  m.SetMax(300);
  m.SetMin(10);
  m.SetValue(120);
  m.SetRoundedValue(9);
  m.SetEnabled(false);
  m.SetTheme(10);
  m.SetTextStyle(3);
  m.SetTextFont(FontSpec{u"SimSun", -16, 700, true, false, true, 134});
  m.SetTextForeColor(Rgb(1, 2, 3));
  m.SetTextAlignment(9);
  m.SetText(u"");  // empty must come back empty, not as the host's name
  m.SetTextEffectColor(Rgb(9, 9, 9));
  m.SetTextEffect(4);
  m.SetCustomColor2(Rgb(7, 0, 0));
  m.SetCustomColor1(Rgb(0, 7, 0));
  PropertyBag bag;
  m.Write(bag, u"PB");
  // Writing follows its own order, unlike reading: Orientations comes first and TextFont precedes
  // TextForeColor.
  const std::vector<std::string> order = {"Orientations", "Max", "Min", "Value", "RoundedValue", "Enabled",
                                          "Theme", "TextStyle", "TextFont", "TextForeColor", "TextAlignment",
                                          "Text", "TextEffectColor", "TextEffect", "PBSCustomeColor2",
                                          "PBSCustomeColor1"};
  EXPECT_EQ(bag.WrittenKeys(), order);
  ProgressBarModel back;
  back.Read(bag, u"PB");
  const ProgressBarProps& a = m.Props();
  const ProgressBarProps& b = back.Props();
  EXPECT_EQ(b.orientations, a.orientations);
  EXPECT_EQ(b.max, a.max);
  EXPECT_EQ(b.min, a.min);
  EXPECT_EQ(b.value, a.value);
  EXPECT_EQ(b.roundedValue, a.roundedValue);
  EXPECT_EQ(b.enabled, a.enabled);
  EXPECT_EQ(b.theme, a.theme);
  EXPECT_EQ(b.textStyle, a.textStyle);
  EXPECT_EQ(b.textFont, a.textFont);
  EXPECT_EQ(b.textForeColor, a.textForeColor);
  EXPECT_EQ(b.textAlignment, a.textAlignment);
  // An empty Text is written and read back as empty instead of falling back to the name passed to
  // Read.
  EXPECT_EQ(b.text, u"");
  EXPECT_EQ(b.textEffectColor, a.textEffectColor);
  EXPECT_EQ(b.textEffect, a.textEffect);
  EXPECT_EQ(b.custom2, a.custom2);
  EXPECT_EQ(b.custom1, a.custom1);
}

TEST(ProgressBarModel, TextPlaceForEveryAlignment) {
  // Control 100 x 20, text 30 x 10.
  struct Row {
    int alignment, x, y;
  };
  // Alignments 1 to 9 run in threes: x is 1, 34 or 67 for the first, second and third group, and
  // within each group y is 0, 4 or 9. Alignments 0, 10 and -1 place text as alignment 1 does.
  const Row rows[] = {{1, 1, 0},   {2, 1, 4},   {3, 1, 9},  {4, 34, 0}, {5, 34, 4}, {6, 34, 9},
                      {7, 67, 0},  {8, 67, 4},  {9, 67, 9}, {0, 1, 0},  {10, 1, 0}, {-1, 1, 0}};
  for (const Row& r : rows) {
    ProgressBarModel m;
    m.SetTextAlignment(r.alignment);
    int x = -99, y = -99;
    m.TextPlace(100, 20, 30, 10, x, y);
    EXPECT_EQ(x, r.x) << r.alignment;
    EXPECT_EQ(y, r.y) << r.alignment;
  }
}

TEST(ProgressBarModel, EffectPasses) {
  const Colour t = Rgb(1, 1, 1), e = Rgb(2, 2, 2), g = Rgb(128, 128, 128);
  struct Row {
    int effect;
    std::vector<TextPass> passes;
  };
  // Every non-empty list ends with the text colour at offset 0, 0. Effects 2 and 3 pair the effect
  // colour with grey 128 at opposite diagonals, 4 draws the effect colour in four directions, 5
  // draws it once down-right, and 0 and 6 draw nothing.
  const std::vector<Row> rows = {
      {1, {{0, 0, t}}},
      {2, {{-1, -1, e}, {1, 1, g}, {0, 0, t}}},
      {3, {{1, 1, e}, {-1, -1, g}, {0, 0, t}}},
      {4, {{1, 0, e}, {-1, 0, e}, {0, -1, e}, {0, 1, e}, {0, 0, t}}},
      {5, {{1, 1, e}, {0, 0, t}}},
      {0, {}},
      {6, {}},
  };
  for (const Row& r : rows) {
    ProgressBarModel m;
    m.SetTextForeColor(t);
    m.SetTextEffectColor(e);
    m.SetTextEffect(r.effect);
    const auto got = m.TextPasses();
    ASSERT_EQ(got.size(), r.passes.size()) << r.effect;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].dx, r.passes[i].dx) << r.effect << "/" << i;
      EXPECT_EQ(got[i].dy, r.passes[i].dy) << r.effect << "/" << i;
      EXPECT_EQ(got[i].colour, r.passes[i].colour) << r.effect << "/" << i;
    }
  }
}

TEST(ProgressBarModel, BandsByOrientationAndValue) {
  ProgressBarModel m;
  const Palette p = m.PaintPalette();
  // The default orientation gives two background bands splitting the 21 px height at 10, then two
  // value bands.
  auto h = m.Bands(200, 21, p);  // half of 21 is 10.5 -> 10
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[0].bottom, 10);
  EXPECT_EQ(h[1].top, 10);
  // Value 50 of 100 on 200 px ends the value bands at 100, coloured from entry 8 to entry 14.
  EXPECT_EQ(h[2].right, 100);
  EXPECT_EQ(h[2].from, p[8]);
  EXPECT_EQ(h[3].to, p[14]);
  EXPECT_EQ(h[0].direction, 1);
  m.SetOrientations(2);
  // Orientation 2 swaps the axes: the value bands run down from the top and split the 20 px width
  // at 10.
  auto v = m.Bands(20, 200, p);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[2].top, 0);  // grows downwards from the top edge
  EXPECT_EQ(v[2].bottom, 100);
  EXPECT_EQ(v[3].left, 10);
  EXPECT_EQ(v[0].direction, 0);
  m.SetValue(0);
  // With value 0 only the two background bands remain; orientation 3 draws no band.
  EXPECT_EQ(m.Bands(20, 200, p).size(), 2u);  // background only
  m.SetOrientations(3);
  EXPECT_TRUE(m.Bands(20, 200, p).empty());
}

TEST(ProgressBarModel, FourColourBuffer) {
  const Colour tl = Rgb(0, 0, 0), tr = Rgb(255, 0, 0), bl = Rgb(0, 0, 255), br = Rgb(255, 255, 255);
  const auto px = FourColourPixels(2, 2, tl, tr, bl, br);
  ASSERT_EQ(px.size(), 16u);  // two rows of 6 bytes padded to 8
  // Bytes run blue, green, red per pixel, and each row is padded to a multiple of 4; the first row
  // holds the top-left and top-right colours.
  const std::vector<std::uint8_t> rows = {0, 0, 0, 0, 0, 255, 0, 0,  // top: black, red (B, G, R)
                                          255, 0, 0, 255, 255, 255, 0, 0};
  EXPECT_EQ(px, rows);
  const auto one = FourColourPixels(1, 1, Rgb(10, 20, 30), tr, bl, br);
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(one[0], 30);
  EXPECT_EQ(one[1], 20);
  EXPECT_EQ(one[2], 10);
  const auto mid = FourColourPixels(3, 1, Rgb(0, 0, 0), Rgb(200, 0, 0), 0, 0);
  // Across 3 pixels, the middle one is halfway between red 0 and red 200.
  EXPECT_EQ(mid[5], 100);  // the middle pixel's red is halfway
  // A zero or negative side yields an empty buffer.
  EXPECT_TRUE(FourColourPixels(0, 5, tl, tr, bl, br).empty());
  EXPECT_TRUE(FourColourPixels(5, -1, tl, tr, bl, br).empty());
}

}  // namespace
}  // namespace ctl
