/*
 * Builds the lists of source-to-target pieces that tile BForm's title bar and border from the skin
 * bitmap, all in twips. ClipToSource trims any piece to the bitmap before painting. The file also
 * converts the BackColor property between decimal text and a number, and reads and writes the
 * frame's properties through the bag.
 */
#include "controls/core/frame_pieces.h"

#include <algorithm>

#include "controls/core/rounding.h"

namespace ctl {

std::vector<FramePiece> BarPieces(std::int32_t w, std::int32_t pw) {
  std::vector<FramePiece> pieces;
  // One tile more than fit whole, so the last tile reaches past W. For W = 1000 there are 4 tiles,
  // placed at 300, 600, 900 and 1200.
  const std::int32_t tiles = IntFloor(w / 300.0) + 1;
  for (std::int32_t i = 1; i <= tiles; ++i) pieces.push_back({300, 0, 300, 545, i * 300, 0});
  // The two ends follow the tiles in the list, so when painted in list order they cover any tile
  // that runs under them.
  pieces.push_back({0, 0, 545, 545, 0, 0});
  pieces.push_back({pw - 1000, 0, 1000, 545, w - 1000, 0});
  return pieces;
}

std::vector<FramePiece> PrintformPieces(std::int32_t w, std::int32_t h, std::int32_t pw, std::int32_t ph) {
  std::vector<FramePiece> pieces;
  const std::int32_t across = IntFloor(w / 300.0) + 1;
  const std::int32_t down = IntFloor(h / 300.0) + 1;
  for (std::int32_t i = 1; i <= across; ++i) pieces.push_back({300, ph - 60, 300, 500, i * 300, h - 60});
  for (std::int32_t i = 1; i <= down; ++i) pieces.push_back({0, 800, 60, 500, 0, i * 300});
  for (std::int32_t i = 1; i <= down; ++i) pieces.push_back({pw - 60, 800, 300, 500, w - 60, i * 300});
  pieces.push_back({0, ph - 60, 545, 60, 0, h - 60});
  pieces.push_back({pw - 500, ph - 60, 500, 60, w - 500, h - 60});
  return pieces;
}

FramePiece NominPiece(std::int32_t w, std::int32_t pw) { return {pw - 1200, 0, 400, 545, w - 830, 0}; }

// Example: a source starting at -100 and 300 wide, on a bitmap with pw = 150, becomes x0 = 0,
// width 150, and its target moves right by 100.
std::optional<FramePiece> ClipToSource(const FramePiece& p, std::int32_t pw, std::int32_t ph) {
  const std::int32_t x0 = std::max(p.srcX, 0), y0 = std::max(p.srcY, 0);
  const std::int32_t x1 = std::min(p.srcX + p.width, pw), y1 = std::min(p.srcY + p.height, ph);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return FramePiece{x0, y0, x1 - x0, y1 - y0, p.dstX + (x0 - p.srcX), p.dstY + (y0 - p.srcY)};
}

std::optional<std::uint32_t> ParseColorText(const std::u16string& text) {
  // Only spaces are trimmed. A sign, a decimal point or any other character makes the text
  // invalid.
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  if (b == e) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - u'0');
    // The limit is checked after every digit, so a long run of digits stops long before the 64-bit
    // value could overflow.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::u16string ColorText(std::uint32_t color) {
  std::string ascii = std::to_string(color);
  return std::u16string(ascii.begin(), ascii.end());
}

void FrameProperties::Read(const PropertyBag& bag) {
  const std::u16string color = bag.ReadText("BackColor", backColor);
  // The text is stored unchanged once it parses, leading and trailing spaces included.
  if (ParseColorText(color)) backColor = color;  // bad text keeps the colour
  caption = bag.ReadText("Caption", caption);
}

void FrameProperties::Write(PropertyBag& bag) const {
  bag.Write("BackColor", backColor);
  bag.Write("Caption", caption);
  // The handle is always stored as 0, whatever the frame holds.
  bag.Write("frmHwnd", std::int32_t{0});
}

}  // namespace ctl
