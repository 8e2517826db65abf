// Building blocks shared by the art files: button faces in their states,
// dialog chrome and strips of equal slices.
#pragma once

#include <functional>

#include "tools/skin/art/artwork.h"
#include "tools/skin/art/glyphs.h"
#include "tools/skin/art/palette.h"
#include "tools/skin/paint/canvas.h"

namespace skin::art {

enum class State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

// Paints `slices` cells of sliceW x h side by side; the painter gets the
// canvas, the cell's box and the cell index.
Canvas Strip(int sliceW, int h, int slices, const std::function<void(Canvas&, Box, int)>& paintCell);

// A light captioned button face (the caption is drawn by the button itself).
void LightButtonFace(Canvas& canvas, Box box, State state, bool on, float radius = 3.0f);
// An accent button face (white art on blue).
void AccentButtonFace(Canvas& canvas, Box box, State state, float radius = 3.0f);
// A title-band button: the glyph on the band, a soft plate on hover and
// press; closeStyle turns the plate red.
void TitleBandButton(Canvas& canvas, Box box, State state, glyph::Kind kind, float glyphSize, bool closeStyle);

// Borderless dialog chrome: a title band of `bandHeight`, a white body and a
// grey footer of `footerHeight` (0 for none), with a hairline frame.
Canvas DialogChrome(int w, int h, int bandHeight, int footerHeight);

Artwork Single(Image image);

// The main window's title band colour at a row (shared by the window
// background, the logo piece and the title buttons so they line up).
Colour MainBandColour(float y);
inline constexpr int kMainBandHeight = 34;

// The Flash tab's toolbar colour at a row of its 52-pixel bar (the bar's
// pictures and the icon button that stands on it).
Colour ToolbarColour(float y);

}  // namespace skin::art
