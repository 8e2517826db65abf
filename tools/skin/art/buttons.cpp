// Button strips: equal slices side by side, normal / hover / pressed (and
// the same again in the "on" state for toggles).
#include "tools/skin/art/common.h"

namespace skin::art {
namespace {

using namespace palette;

// The switch covers every TitleGlyph. `on` turns maximise into restore, and turns the toolbar
// glyph on, with false giving kToolbarOff. The trailing return is a fallback to close.
glyph::Kind GlyphFor(TitleGlyph g, bool on) {
  switch (g) {
    case TitleGlyph::kMenu: return glyph::Kind::kMenu;
    case TitleGlyph::kMinimise: return glyph::Kind::kMinimise;
    case TitleGlyph::kClose: return glyph::Kind::kClose;
    case TitleGlyph::kMaximise: return on ? glyph::Kind::kRestore : glyph::Kind::kMaximise;
    case TitleGlyph::kToolbar: return on ? glyph::Kind::kToolbar : glyph::Kind::kToolbarOff;
  }
  return glyph::Kind::kClose;
}

// Cells 0, 1 and 2 are normal, hover and pressed, and toggle cells 3 to 5 repeat them; for
// example, slice 4 gives 4 % 3 = 1, which is hover. kDisabled is never produced.
State StateOf(int slice) { return static_cast<State>(slice % 3); }

}  // namespace

Artwork MainTitleButton(TitleGlyph g) {
  Canvas strip = Strip(24, 20, 3, [g](Canvas& c, Box box, int i) {
    // The buttons sit on the band around rows 6-26.
    c.FillRect(box, [](float, float y) { return MainBandColour(y + 6); });
    // The menu glyph is drawn at 12 px and the others at 10; only close gets the red plate.
    TitleBandButton(c, box, StateOf(i), GlyphFor(g, false), g == TitleGlyph::kMenu ? 12.0f : 10.0f,
                    g == TitleGlyph::kClose);
  });
  return Single(strip.Flatten(kAccent));
}

Artwork DialogCloseButton() {
  Canvas strip = Strip(16, 16, 3, [](Canvas& c, Box box, int i) {
    // t = (y + 7) / 30 runs from 7/30 at the cell top to 23/30 at row 16, so the slice shows the
    // middle of a 30-row gradient.
    c.FillRect(box, [](float, float y) { return Mix(Hex(0x3396DA), kAccent, (y + 7) / 30); });
    TitleBandButton(c, box, StateOf(i), glyph::Kind::kClose, 8.0f, true);
  });
  return Single(strip.Flatten(kAccent));
}

Artwork FrameTitleButton(TitleGlyph g, bool toggle) {
  // A toggle has six cells. Cells 3 to 5 pass on = true to GlyphFor, so a maximise toggle shows
  // restore in its second half.
  Canvas strip = Strip(24, 22, toggle ? 6 : 3, [g](Canvas& c, Box box, int i) {
    c.FillRect(box, [](float, float y) { return MainBandColour(y + 6); });
    TitleBandButton(c, box, StateOf(i), GlyphFor(g, i >= 3), g == TitleGlyph::kToolbar ? 12.0f : 10.0f,
                    g == TitleGlyph::kClose);
  });
  return Single(strip.Flatten(kAccent));
}

Artwork PlainButton(int sliceWidth, int height, int slices) {
  Canvas strip = Strip(sliceWidth, height, slices, [](Canvas& c, Box box, int i) {
    // The caller sets the slice count: three give a plain button and six give a toggle, since i >=
    // 3 paints the on face.
    LightButtonFace(c, box, StateOf(i), i >= 3);
  });
  return Single(strip.Flatten(kWhite));
}

// index must be 0 to 3, because it indexes both four-entry tables directly.
Artwork SectionButton(int index) {
  static const char* const kCaptions[] = {"热门游戏", "网页游戏", "Flash游戏", "精品推荐"};
  static const glyph::Kind kGlyphs[] = {glyph::Kind::kFlame, glyph::Kind::kGlobe, glyph::Kind::kBolt,
                                        glyph::Kind::kDiamond};
  Canvas strip = Strip(97, 36, 3, [index](Canvas& c, Box box, int i) {
    // On the find bar's gradient (rows 6-42 of the bar).
    c.FillRect(box, [](float, float y) { return Mix(kWhite, Hex(0xEEF2F6), (y + 6) / 46); });
    const State state = StateOf(i);
    Colour ink = kInk, icon = kAccent;
    // Normal draws no plate, only the icon in kAccent and the caption in kInk.
    if (state == State::kHover) {
      c.Fill(RoundBox({1, 2, 96, 34}, 4), Solid(kAccentPale));
      ink = kAccentDark;
    } else if (state == State::kPressed) {
      c.Fill(RoundBox({1, 2, 96, 34}, 4), VerticalGradient(2, Hex(0x3A9ADB), 34, kAccent));
      ink = icon = kWhite;
    }
    // The icon is centred at x 19 and the caption is centred in the box from x 29 to 93 to its
    // right.
    glyph::Draw(c, kGlyphs[index], 19, 18, 14, icon);
    DrawTextCentred(c, kCaptions[index], 13, false, {29, 2, 93, 34}, Solid(ink));
  });
  return Single(strip.Flatten(kWhite));
}

Artwork SearchButton() {
  Canvas strip = Strip(29, 23, 3, [](Canvas& c, Box box, int i) {
    // The same find-bar gradient as SectionButton, offset by 11 rows for this 23-high button.
    c.FillRect(box, [](float, float y) { return Mix(kWhite, Hex(0xEEF2F6), (y + 11) / 46); });
    AccentButtonFace(c, box, StateOf(i), 3);
    // Only the pressed cell (i == 2) moves the glyph down half a pixel.
    glyph::Draw(c, glyph::Kind::kSearch, 14.5f, 11.5f + (i == 2 ? 0.5f : 0.0f), 13, kWhite);
  });
  return Single(strip.Flatten(kWhite));
}

Artwork PurgeButton() {
  Canvas strip = Strip(75, 23, 3, [](Canvas& c, Box box, int i) {
    c.Clear(kPanel);
    AccentButtonFace(c, box, StateOf(i), 3);
    // When pressed, the glyph and the caption box both drop 1 px.
    const float dy = i == 2 ? 1.0f : 0.0f;
    glyph::Draw(c, glyph::Kind::kBroom, 15, 11.5f + dy, 11, kWhite);
    DrawTextCentred(c, "清理缓存", 12, false, {23, 1 + dy, 71, 22 + dy}, Solid(kWhite));
  });
  return Single(strip.Flatten(kPanel));
}

Artwork ToolIconButton(int glyphIndex) {
  // glyphIndex 0 selects the hide glyph and any other value selects the keyboard glyph.
  const glyph::Kind kind = glyphIndex == 0 ? glyph::Kind::kHideDown : glyph::Kind::kKeyboard;
  // The key-help button stands on the toolbar, rows 4-27 of the bar; the
  // hide button on the key-help panel keeps its white ground.
  const bool onToolbar = kind == glyph::Kind::kKeyboard;
  Canvas strip = Strip(24, 24, 3, [kind, onToolbar](Canvas& c, Box box, int i) {
    if (onToolbar) c.FillRect(box, [](float, float y) { return ToolbarColour(y + 4); });
    else c.Clear(kWhite);
    const State state = StateOf(i);
    // In the normal state no face is drawn, so the glyph sits straight on the ground.
    if (state != State::kNormal) LightButtonFace(c, box, state, false, 4);
    glyph::Draw(c, kind, 12, 12 + (state == State::kPressed ? 0.5f : 0.0f), 14,
                state == State::kNormal ? kInkSoft : kAccentDark);
  });
  return Single(strip.Flatten(kWhite));
}

Artwork ScrollArrow(bool up) {
  // Three 16 x 16 faces (normal, hover, pressed): the button cuts its strip in three.
  const glyph::Kind kind = up ? glyph::Kind::kChevronUp : glyph::Kind::kChevronDown;
  Canvas strip = Strip(16, 16, 3, [kind](Canvas& c, Box box, int i) {
    const State state = StateOf(i);
    // Strip always passes a box at the origin, so x and y are 0 and the offsets below are in cell
    // pixels.
    const float x = box.x0, y = box.y0;
    c.FillRect(box, Solid(kWhite));
    // The outer rounded box is the border (kLine when normal, kAccent otherwise). The inner one, 1
    // px inside, flips its gradient when pressed so the face looks sunk.
    c.Fill(RoundBox({x + 0.5f, y + 0.5f, x + 15.5f, y + 15.5f}, 3), Solid(state == State::kNormal ? kLine : kAccent));
    c.Fill(RoundBox({x + 1.5f, y + 1.5f, x + 14.5f, y + 14.5f}, 2),
           state == State::kPressed ? VerticalGradient(y + 1, kPanel, y + 15, kWhite)
                                    : VerticalGradient(y + 1, kWhite, y + 15, kPanel));
    glyph::Draw(c, kind, x + 8, y + 8 + (state == State::kPressed ? 0.5f : 0.0f), 9,
                state == State::kNormal ? kInkSoft : kAccentDark);
  });
  return Single(strip.Flatten(kWhite));
}

Artwork PlayerToolButton(int glyphIndex) {
  static const glyph::Kind kGlyphs[] = {glyph::Kind::kBroom, glyph::Kind::kHome, glyph::Kind::kHeadset,
                                        glyph::Kind::kCoin};
  // glyphIndex must be 0 to 3, because kGlyphs has four entries and is not range-checked.
  const glyph::Kind kind = kGlyphs[glyphIndex];
  Canvas strip = Strip(96, 28, 3, [kind](Canvas& c, Box box, int i) {
    // (y + 12) / 52 places the 28-row cell at rows 12 to 40 of a 52-row bar gradient.
    c.FillRect(box, [](float, float y) { return Mix(Hex(0xFBFCFD), Hex(0xE3E9EF), (y + 12) / 52.0f); });
    const State state = StateOf(i);
    LightButtonFace(c, box, state, false, 4);
    glyph::Draw(c, kind, 14, 14 + (state == State::kPressed ? 0.5f : 0.0f), 13,
                state == State::kNormal ? kAccent : kAccentDark);
  });
  return Single(strip.Flatten(kWhite));
}

}  // namespace skin::art
