/*
 * Works out the source and target rectangles for the DLL's copies. Each axis is handled as a
 * half-open range of 64-bit values, so sums like x + w cannot overflow. Results are narrowed back
 * to 32-bit GridRects only after Fits accepts them. ClipToImage intersects a source with the
 * image. PlanCopy shifts the clipped source span into target space, intersects it with the visible
 * box and shifts it back. PlanStretch clips the source and maps the clipped edges through the
 * requested scale. Drawable tests a final target rectangle.
 */
#include "components/stbimage/blit_geometry.h"

#include <algorithm>
#include <limits>

namespace stbimage {
namespace {

using Wide = std::int64_t;

constexpr Wide kMin = std::numeric_limits<std::int32_t>::min();
constexpr Wide kMax = std::numeric_limits<std::int32_t>::max();

// Half-open span [from, to) on one axis.
struct Range {
  Wide from = 0, to = 0;
  // Inverted ranges count as empty, and so do zero-length ones; disjoint intersections produce
  // inverted ranges.
  bool Empty() const { return to <= from; }
};

// Disjoint inputs give from > to, which Empty then reports as empty.
Range Intersect(Range a, Range b) { return {std::max(a.from, b.from), std::min(a.to, b.to)}; }

bool Fits(Range r) { return r.from >= kMin && r.to <= kMax; }

// Turns the from/to ends back into position and size. Callers first check the ends with Fits.
GridRect ToRect(Range x, Range y) {
  return {static_cast<std::int32_t>(x.from), static_cast<std::int32_t>(y.from), static_cast<std::int32_t>(x.to - x.from),
          static_cast<std::int32_t>(y.to - y.from)};
}

// The far edge is computed in 64 bits. x = 2147483000 with w = 1000 gives 2147484000, above the
// 32-bit maximum, and Fits rejects it instead of letting it wrap.
Range XRange(const GridRect& r) { return {r.x, Wide{r.x} + r.w}; }
Range YRange(const GridRect& r) { return {r.y, Wide{r.y} + r.h}; }

}  // namespace

// With src {-5, 0, 20, 10} on a 10x10 image, x becomes [-5,15) ∩ [0,10) = [0,10), giving {0, 0,
// 10, 10}.
std::optional<GridRect> ClipToImage(const GridRect& src, std::int32_t width, std::int32_t height) {
  const Range x = Intersect(XRange(src), {0, width});
  const Range y = Intersect(YRange(src), {0, height});
  if (x.Empty() || y.Empty()) return std::nullopt;
  return ToRect(x, y);
}

std::optional<GridPiece> PlanCopy(const GridRect& dst, std::int32_t srcX, std::int32_t srcY, std::int32_t imageWidth,
                                  std::int32_t imageHeight, const GridRect& visible) {
  if (dst.w <= 0 || dst.h <= 0) return std::nullopt;
  // One axis at a time: the source span (clipped to the image) moved to the
  // target, clipped to what is visible and moved back.
  auto axis = [](Wide dstFrom, Wide size, Wide srcFrom, Wide imageSize, Range visibleRange, Range& srcOut,
                 Range& dstOut) {
    const Range src = Intersect({srcFrom, srcFrom + size}, {0, imageSize});
    // One shift for both directions keeps every source pixel paired with the same target pixel
    // after clipping.
    const Wide shift = dstFrom - srcFrom;
    dstOut = Intersect({src.from + shift, src.to + shift}, visibleRange);
    // Trace with dst.x = 100, srcX = -20, size 50, image width 40 and visible [0,1000). The source
    // becomes [0,30), the shift is 120, the target becomes [120,150), and the source maps back to
    // [0,30).
    srcOut = {dstOut.from - shift, dstOut.to - shift};
    return !dstOut.Empty();
  };
  Range sx, sy, dx, dy;
  if (!axis(dst.x, dst.w, srcX, imageWidth, XRange(visible), sx, dx)) return std::nullopt;
  if (!axis(dst.y, dst.h, srcY, imageHeight, YRange(visible), sy, dy)) return std::nullopt;
  // Only the target is checked; the source is already inside [0, image size).
  if (!Fits(dx) || !Fits(dy)) return std::nullopt;
  return GridPiece{ToRect(dx, dy), ToRect(sx, sy)};
}

std::optional<GridPiece> PlanStretch(const GridRect& dst, const GridRect& src, std::int32_t imageWidth,
                                     std::int32_t imageHeight) {
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return std::nullopt;
  const auto clipped = ClipToImage(src, imageWidth, imageHeight);
  if (!clipped) return std::nullopt;
  // Target edge of a source coordinate under the requested mapping. The
  // product stays below 2^64: both factors are below 2^33 and 2^32.
  auto map = [](Wide v, Wide from, Wide size, Wide dstFrom, Wide dstSize) { return dstFrom + (v - from) * dstSize / size; };
  const Range x{map(clipped->x, src.x, src.w, dst.x, dst.w), map(Wide{clipped->x} + clipped->w, src.x, src.w, dst.x, dst.w)};
  const Range y{map(clipped->y, src.y, src.h, dst.y, dst.h), map(Wide{clipped->y} + clipped->h, src.y, src.h, dst.y, dst.h)};
  // Scaling down can map a thin clipped strip to an empty range, which then draws nothing.
  if (x.Empty() || y.Empty() || !Fits(x) || !Fits(y)) return std::nullopt;
  return GridPiece{ToRect(x, y), *clipped};
}

bool Drawable(const GridRect& dst, const GridRect& visible) {
  const Range x = XRange(dst), y = YRange(dst);
  if (x.Empty() || y.Empty() || !Fits(x) || !Fits(y)) return false;
  // The target must overlap the visible box on both axes.
  return !Intersect(x, XRange(visible)).Empty() && !Intersect(y, YRange(visible)).Empty();
}

}  // namespace stbimage
