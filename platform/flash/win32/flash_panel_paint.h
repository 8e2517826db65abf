#pragma once
// Painting of the Flash stand-in panel: a stage shaped by the scale mode, a
// play or pause mark, the movie's name, its state and "missing file".
#include <windows.h>

#include "platform/flash/core/flash_state.h"

namespace zuvo::flash {

void PaintFlashPanel(HDC dc, const RECT& client, const FlashDisplay& display);

// Colours the tests look for.
inline constexpr COLORREF kPanelBackground = RGB(18, 24, 44);
inline constexpr COLORREF kMissingColour = RGB(230, 40, 40);
inline constexpr COLORREF kPlayingColour = RGB(60, 200, 90);
inline constexpr COLORREF kStoppedColour = RGB(150, 150, 150);
inline constexpr COLORREF kStageColour = RGB(32, 52, 96);
inline constexpr COLORREF kMissingStageColour = RGB(60, 20, 24);

}  // namespace zuvo::flash
