#pragma once
// The library page's knob row composed in memory, so a hover redraw reaches
// the window in one copy, as the full redraw does: the background picture's
// part under the row, then each knob's cell of the knob picture (or, without
// that picture, a coloured square for a shown knob).
#include <cstdint>
#include <vector>

#include "client/core/library_grid.h"

namespace zuvo::client {

// A picture as the skin loader gives it: BGRA, row 0 at the top.
struct PixelPicture {
  int width = 0, height = 0;
  const Pixels* pixels = nullptr;
  bool Usable() const {
    return width > 0 && height > 0 && pixels && pixels->size() >= static_cast<size_t>(width) * height;
  }
};

// The row's place on the page: knob 0's left to the last knob's right.
GridRect KnobRowRect(int knobCount);

// knobStates[i] is knob i's state (0 hidden, 1 other page, 2 current, 3 hot).
// Colours are 0x00RRGGBB pixels; `fallback` fills where the background
// picture does not reach (as the page's plain fill does).
Pixels ComposeKnobRow(const PixelPicture& background, const PixelPicture& knobs, const std::vector<int>& knobStates,
                      std::uint32_t fallback);

// The square a shown knob gets without a knob picture, by state.
std::uint32_t PlainKnobColour(int state);

}  // namespace zuvo::client
