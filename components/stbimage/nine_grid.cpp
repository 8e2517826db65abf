#include "components/stbimage/nine_grid.h"

#include <algorithm>

namespace stbimage {
namespace {

struct Span {
  std::int32_t start = 0, size = 0;
};

// Three spans (head, body, tail) along one axis: head and tail keep their
// size unless the room is too small, then they share it in proportion.
void SplitAxis(std::int32_t srcStart, std::int32_t srcSize, std::int32_t dstStart, std::int32_t dstSize,
               std::int32_t head, std::int32_t tail, Span src[3], Span dst[3]) {
  head = std::max(head, 0);
  tail = std::max(tail, 0);
  // Borders that leave no middle in the source have nothing to stretch
  // between them: the axis is then copied as one stretched piece.
  if (static_cast<std::int64_t>(head) + tail >= srcSize) head = tail = 0;
  std::int32_t dstHead = head;
  std::int32_t dstTail = tail;
  if (head + tail > dstSize) {
    dstHead = static_cast<std::int32_t>(static_cast<std::int64_t>(dstSize) * head / (head + tail));
    dstTail = dstSize - dstHead;
  }
  src[0] = {srcStart, head};
  src[1] = {srcStart + head, srcSize - head - tail};
  src[2] = {srcStart + srcSize - tail, tail};
  dst[0] = {dstStart, dstHead};
  dst[1] = {dstStart + dstHead, dstSize - dstHead - dstTail};
  dst[2] = {dstStart + dstSize - dstTail, dstTail};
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
      GridPiece piece{{dstX[col].start, dstY[row].start, dstX[col].size, dstY[row].size},
                      {srcX[col].start, srcY[row].start, srcX[col].size, srcY[row].size}};
      if (piece.dst.w > 0 && piece.dst.h > 0 && piece.src.w > 0 && piece.src.h > 0) pieces.push_back(piece);
    }
  }
  return pieces;
}

}  // namespace stbimage
