/*
 * Builds the library page's knob row as one pixel buffer in row coordinates. KnobRowRect sizes it
 * from KnobRect(0). ComposeKnobRow fills it from the background picture, then lays each knob's
 * cell, or a PlainKnobColour square, over it.
 */
#include "client/core/knob_row.h"

namespace zuvo::client {

GridRect KnobRowRect(int knobCount) {
  const GridRect first = KnobRect(0);
  // The row is kKnobSize wide per knob from knob 0's left, with knob 0's top and bottom; for
  // example, 3 knobs give 285..339 by 529..547.
  return {first.left, first.top, first.left + kKnobSize * knobCount, first.bottom};
}

std::uint32_t PlainKnobColour(int state) {
  return state == 2 ? 0x298CD3u : state == 3 ? 0x78BEF0u : 0xC8D2DCu;
}

Pixels ComposeKnobRow(const PixelPicture& background, const PixelPicture& knobs, const std::vector<int>& knobStates,
                      std::uint32_t fallback) {
  const int count = static_cast<int>(knobStates.size());
  const GridRect row = KnobRowRect(count);
  const int w = row.Width(), h = row.Height();
  // The fallback fills the whole buffer first, so any part past the background picture's right or
  // bottom edge keeps it; with no knobs w is 0 and the result is empty.
  Pixels out(static_cast<size_t>(w) * h, fallback);
  if (background.Usable()) {
    for (int y = 0; y < h && row.top + y < background.height; ++y)
      for (int x = 0; x < w && row.left + x < background.width; ++x)
        out[y * w + x] = (*background.pixels)[(row.top + y) * background.width + row.left + x];
  }
  for (int k = 0; k < count; ++k) {
    // The knob picture is a strip of 18 px cells, one per state, so state 2 reads from x 36.
    const int state = knobStates[k], left = k * kKnobSize, cellX = KnobCellX(state);
    if (knobs.Usable()) {
      for (int y = 0; y < kKnobSize && y < knobs.height; ++y)
        for (int x = 0; x < kKnobSize && cellX + x < knobs.width; ++x)
          out[y * w + left + x] = (*knobs.pixels)[y * knobs.width + cellX + x];
    } else if (state > 0) {
      // The square is inset 4 px on each side, a 10x10 patch; a hidden knob (state 0) keeps the
      // background.
      for (int y = 4; y < kKnobSize - 4; ++y)
        for (int x = 4; x < kKnobSize - 4; ++x) out[y * w + left + x] = PlainKnobColour(state);
    }
  }
  return out;
}

}  // namespace zuvo::client
