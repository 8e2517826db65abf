// Splits a nine-grid copy into the rectangles to draw. Portable: the DLL
// draws each piece with AlphaBlend, the native tests check the geometry.
#pragma once

#include <cstdint>
#include <vector>

namespace stbimage {

struct GridRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const GridRect&, const GridRect&) = default;
};

struct GridPiece {
  GridRect dst;
  GridRect src;
  friend bool operator==(const GridPiece&, const GridPiece&) = default;
};

struct GridBorders {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Pieces of a nine-grid copy of `src` onto `dst`. Borders keep their size in
// the target; edges stretch along one axis and the middle along both. An
// empty or negative target or source gives no piece. Negative borders count
// as 0, borders that leave no middle in the source are dropped (the axis
// stretches as a whole), and a target smaller
// than two borders shares its room between them in proportion, so no piece
// ever has a negative size (GDI would draw it mirrored). Pieces whose far
// edges would leave the 32-bit coordinate range are left out.
[[nodiscard]] std::vector<GridPiece> NineGridPieces(const GridRect& dst, const GridRect& src, GridBorders borders);

}  // namespace stbimage
