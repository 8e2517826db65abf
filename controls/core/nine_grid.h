#pragma once
// The nine-grid copy as a list of pieces: corners keep their size, edges
// stretch along one axis, the middle along both. Borders are the same in
// source and target.
#include <cstdint>
#include <vector>

#include "controls/core/geometry.h"

namespace ctl {

struct GridPiece {
  bool stretch = false;  // false: unscaled copy (corners)
  Box dst;
  Box src;
  friend bool operator==(const GridPiece&, const GridPiece&) = default;
};

// dst is relative to the target origin. Nothing for a zero or negative
// target or source size; pieces that would have a zero or negative size are
// left out (never mirrored).
std::vector<GridPiece> NineGridPieces(std::int32_t width, std::int32_t height, const Box& src, std::int32_t left,
                                      std::int32_t top, std::int32_t right, std::int32_t bottom);

// The style word ModifyStyle would write: (old and not remove) or add.
inline std::int32_t ModifiedStyle(std::int32_t old, std::int32_t remove, std::int32_t add) {
  return (old & ~remove) | add;
}

}  // namespace ctl
