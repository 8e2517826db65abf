#pragma once
// BForm's pieces of the frame bitmap, in twips (W, H: the surface; PW, PH:
// the skin bitmap).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/core/property_bag.h"

namespace ctl {

struct FramePiece {
  std::int32_t srcX = 0, srcY = 0, width = 0, height = 0, dstX = 0, dstY = 0;
  friend bool operator==(const FramePiece&, const FramePiece&) = default;
};

inline constexpr std::int32_t kBarHeightTwips = 500;
inline constexpr std::int32_t kCaptionXTwips = 120;
inline constexpr std::int32_t kCaptionYTwips = 100;
inline constexpr std::uint32_t kDefaultFrameColor = 14346732;  // RGB(236, 233, 218)

// Middle tiles i = 1 .. Int(W/300)+1, then the left end, then the right end.
std::vector<FramePiece> BarPieces(std::int32_t w, std::int32_t pw);
// Bottom tiles, left tiles, right tiles, bottom-left, bottom-right.
std::vector<FramePiece> PrintformPieces(std::int32_t w, std::int32_t h, std::int32_t pw, std::int32_t ph);
FramePiece NominPiece(std::int32_t w, std::int32_t pw);
// Clips a piece's source to a pw x ph bitmap (in the piece's own units); the
// target moves with the source. Empty result -> nothing to paint.
std::optional<FramePiece> ClipToSource(const FramePiece& piece, std::int32_t pw, std::int32_t ph);
// Whole decimal number 0..0xFFFFFF... accepted; anything else -> nullopt.
std::optional<std::uint32_t> ParseColorText(const std::u16string& text);
std::u16string ColorText(std::uint32_t color);

struct FrameProperties {
  std::u16string backColor = u"14346732";
  std::u16string caption = u"NewForm";
  // "frmHwnd" is neither read nor written: a stored handle means nothing in
  // a later session.
  void Read(const PropertyBag& bag);
  void Write(PropertyBag& bag) const;
};

}  // namespace ctl
