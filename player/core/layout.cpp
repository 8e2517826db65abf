/*
 * Lays out the player window. Pixel sizes go to twips, fixed offsets and margins are applied in
 * twips, and each rectangle comes back in pixels through Place, which drops any with a negative
 * size. A minimised window is skipped altogether.
 */
#include "player/core/layout.h"

#include <algorithm>

#include "controls/core/rounding.h"

namespace zuvo::player {

namespace {

using ctl::PxToTwips;
using ctl::TwipsToPx;

// Twips: the strip sits at 100,45 and is 2000 narrower than the window. Everything else keeps a
// margin of 60.
constexpr std::int32_t kStripLeft = 100, kStripTop = 45, kStripWidthLess = 2000;
constexpr std::int32_t kMargin = 60;

// Each field is rounded separately, so x + w in pixels may differ by one from the rounded right
// edge.
std::optional<PxRect> Place(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  if (width < 0 || height < 0) return std::nullopt;
  return PxRect{TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height)};
}

}  // namespace

LayoutResult ComputeLayout(const LayoutInput& in) {
  LayoutResult out;
  if (in.minimised) {
    out.skipped = true;
    return out;
  }
  const std::int32_t width = PxToTwips(in.clientWidthPx);
  const std::int32_t height = PxToTwips(in.clientHeightPx);
  const std::int32_t stripHeight = PxToTwips(in.stripHeightPx);
  const std::int32_t toolbarHeight = PxToTwips(in.toolbarHeightPx);

  if (width >= 0) out.frameWidth = TwipsToPx(width);
  // The region's size goes through a 16-bit integer.
  const auto w16 = static_cast<std::int16_t>(TwipsToPx(width));
  // Widths past the int16 range wrap before the +1 is added.
  const auto h16 = static_cast<std::int16_t>(TwipsToPx(height));
  out.regionCorner = std::array<std::int32_t, 2>{w16 + 1, h16 + 1};
  // A window 15540 twips wide puts the close button's Left at 15540 - 730 = 14810 twips, then
  // converts that to pixels.
  for (int b = 0; b < kTitleButtonCount; ++b) out.buttonLeft[b] = TwipsToPx(width - kTitleButtonOffsetTwips[b]);
  if (auto s = Place(kStripLeft, kStripTop, width - kStripWidthLess, stripHeight)) {
    // The strip keeps the caller's pixel height rather than one that went through twips and back.
    s->h = in.stripHeightPx;
    out.strip = s;
  }

  out.toolbarVisible = in.toolbarShown;
  // The container fills what the strip, the bottom margin and, when shown, the toolbar leave.
  std::int32_t containerHeight = height - stripHeight - kMargin;
  if (in.toolbarShown) {
    out.toolbar = Place(kMargin, height - toolbarHeight - kMargin, width - 2 * kMargin, toolbarHeight);
    if (out.toolbar) out.toolbarRightCapLeft = out.toolbar->w - in.toolbarRightCapWidthPx;
    containerHeight -= toolbarHeight;
  }
  out.container = Place(kMargin, stripHeight, width - 2 * kMargin, containerHeight);
  if (out.container && out.strip) {
    // The strip starts 45 twips down, but the container starts at the strip's height. The strip's
    // foot therefore overlaps the container's top by about 45 twips in pixels, never less than 0.
    out.containerTopUnderStrip = std::max(0, out.strip->y + out.strip->h - out.container->y);
  }
  return out;
}

}  // namespace zuvo::player
