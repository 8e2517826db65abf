#include "components/stbimage/nine_grid.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace stbimage {
namespace {

// 64-bit, so that extreme positions and borders cannot wrap round.
struct Span {
  std::int64_t start = 0, size = 0;
};

// Three spans (head, body, tail) along one axis: head and tail keep their
// size unless the room is too small, then they share it in proportion.
void SplitAxis(std::int64_t srcStart, std::int64_t srcSize, std::int64_t dstStart, std::int64_t dstSize,
               std::int64_t head, std::int64_t tail, Span src[3], Span dst[3]) {
  head = std::max<std::int64_t>(head, 0);
  tail = std::max<std::int64_t>(tail, 0);
  // Borders that leave no middle in the source have nothing to stretch
  // between them: the axis is then copied as one stretched piece.
  if (head + tail >= srcSize) head = tail = 0;
  std::int64_t dstHead = head;
  std::int64_t dstTail = tail;
  if (head + tail > dstSize) {
    dstHead = dstSize * head / (head + tail);
    dstTail = dstSize - dstHead;
  }
  src[0] = {srcStart, head};
  src[1] = {srcStart + head, srcSize - head - tail};
  src[2] = {srcStart + srcSize - tail, tail};
  dst[0] = {dstStart, dstHead};
  dst[1] = {dstStart + dstHead, dstSize - dstHead - dstTail};
  dst[2] = {dstStart + dstSize - dstTail, dstTail};
}

// A span GDI can take: positive, and both ends 32-bit coordinates.
bool Usable(const Span& s) {
  return s.size > 0 && s.start >= std::numeric_limits<std::int32_t>::min() &&
         s.start + s.size <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

std::vector<GridPiece> NineGridPieces(const GridRect& dst, const GridRect& src, GridBorders borders) {
  std::vector<GridPiece> pieces;
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return pieces;
  Span srcX[3], dstX[3], srcY[3], dstY[3];
  SplitAxis(src.x, src.w, dst.x, dst.w, borders.left, borders.right, srcX, dstX);
  SplitAxis(src.y, src.h, dst.y, dst.h, borders.top, borders.bottom, srcY, dstY);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Span* spans[] = {&dstX[col], &dstY[row], &srcX[col], &srcY[row]};
      if (!std::all_of(std::begin(spans), std::end(spans), [](const Span* s) { return Usable(*s); })) continue;
      auto i32 = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
      pieces.push_back({{i32(dstX[col].start), i32(dstY[row].start), i32(dstX[col].size), i32(dstY[row].size)},
                        {i32(srcX[col].start), i32(srcY[row].start), i32(srcX[col].size), i32(srcY[row].size)}});
    }
  }
  return pieces;
}

}  // namespace stbimage
