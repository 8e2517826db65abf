/*
 * Splits a source box into up to nine pieces drawn over a width × height target. The four corners
 * are copied unscaled, the four edges are stretched along one axis and the middle along both. The
 * add helper drops any piece whose source or target would be empty.
 */
#include "controls/core/nine_grid.h"

namespace ctl {

std::vector<GridPiece> NineGridPieces(std::int32_t w, std::int32_t h, const Box& s, std::int32_t l, std::int32_t t,
                                      std::int32_t r, std::int32_t b) {
  std::vector<GridPiece> pieces;
  if (w <= 0 || h <= 0 || s.w <= 0 || s.h <= 0) return pieces;
  auto add = [&pieces](bool stretch, Box dst, Box src) {
    if (!dst.Empty() && !src.Empty()) pieces.push_back({stretch, dst, src});
  };
  // With no positive border, the whole target is one stretched copy of the source, shifted by l, t
  // and shrunk by r, b.
  if (l <= 0 && t <= 0 && r <= 0 && b <= 0) {
    add(true, {0, 0, w, h}, {s.x + l, s.y + t, s.w - r, s.h - b});
    return pieces;
  }
  if (l >= 1 && t >= 1) add(false, {0, 0, l, t}, {s.x, s.y, l, t});
  if (r >= 1 && t >= 1) add(false, {w - r, 0, r, t}, {s.x + s.w - r, s.y, r, t});
  if (l >= 1 && b >= 1) add(false, {0, h - b, l, b}, {s.x, s.y + s.h - b, l, b});
  if (r >= 1 && b >= 1) add(false, {w - r, h - b, r, b}, {s.x + s.w - r, s.y + s.h - b, r, b});
  const std::int32_t midW = w - l - r, midH = h - t - b;
  const std::int32_t srcMidW = s.w - l - r, srcMidH = s.h - t - b;
  if (l > 0) add(true, {0, t, l, midH}, {s.x, s.y + t, l, srcMidH});
  if (r > 0) add(true, {w - r, t, r, midH}, {s.x + s.w - r, s.y + t, r, srcMidH});
  if (t > 0) add(true, {l, 0, midW, t}, {s.x + l, s.y, srcMidW, t});
  if (b > 0) add(true, {l, h - b, midW, b}, {s.x + l, s.y + s.h - b, srcMidW, b});
  // Example: a 100×50 target, a 30×30 source and borders of 10 give 10×10 corners and a middle
  // from source {10,10,10,10} to target {10,10,80,30}.
  add(true, {l, t, midW, midH}, {s.x + l, s.y + t, srcMidW, srcMidH});
  return pieces;
}

}  // namespace ctl
