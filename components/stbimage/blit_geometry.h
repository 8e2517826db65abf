// Source and target rectangles of the DLL's copies, worked out in 64 bits:
// no argument, however extreme, can wrap a coordinate round (a wrapped target
// draws in the wrong place). Portable; the DLL draws what these return.
#pragma once

#include <cstdint>
#include <optional>

#include "components/stbimage/nine_grid.h"

namespace stbimage {

// `src` clipped to a width x height image; nullopt when nothing is left.
[[nodiscard]] std::optional<GridRect> ClipToImage(const GridRect& src, std::int32_t width, std::int32_t height);

// Unscaled copy of the dst.w x dst.h piece at (srcX, srcY) to (dst.x, dst.y):
// the source is clipped to the image, then the target to `visible` (the part
// of the target that can show anything), each side following the other.
// nullopt when nothing is left to draw.
[[nodiscard]] std::optional<GridPiece> PlanCopy(const GridRect& dst, std::int32_t srcX, std::int32_t srcY,
                                                std::int32_t imageWidth, std::int32_t imageHeight,
                                                const GridRect& visible);

// Stretched copy of `src` over `dst`. The source is clipped to the image and
// the target keeps the mapping of the requested source (the cut-off share of
// the target stays empty). nullopt when nothing is left.
[[nodiscard]] std::optional<GridPiece> PlanStretch(const GridRect& dst, const GridRect& src, std::int32_t imageWidth,
                                                   std::int32_t imageHeight);

// True when a target rectangle is worth handing to GDI: not empty, its far
// edges still 32-bit coordinates, and it meets `visible`.
[[nodiscard]] bool Drawable(const GridRect& dst, const GridRect& visible);

}  // namespace stbimage
