#pragma once
// The player window's layout pass, worked in twips (the form's unit) and
// handed out as pixel rectangles (half-even rounding). A move that would give
// a negative size is left out; the other moves still happen.
#include <array>
#include <cstdint>
#include <optional>

namespace zuvo::player {

struct PxRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PxRect&) const = default;
};

struct LayoutInput {
  std::int32_t clientWidthPx = 0;
  std::int32_t clientHeightPx = 0;
  bool minimised = false;
  bool toolbarShown = false;      // web_tool's Value
  std::int32_t stripHeightPx = 0;  // the strip's own height (0: no strip yet)
  std::int32_t toolbarHeightPx = 0;
  std::int32_t toolbarRightCapWidthPx = 0;
};

enum TitleButton { kClose, kMinMax, kMin, kTool, kTitleButtonCount };

struct LayoutResult {
  bool skipped = false;                    // minimised: nothing moves
  std::optional<std::int32_t> frameWidth;  // WebBForm at (0, 0)
  // The window region: RoundRect(0, 0, right, bottom, 6, 6).
  std::optional<std::array<std::int32_t, 2>> regionCorner;
  std::array<std::optional<std::int32_t>, kTitleButtonCount> buttonLeft;
  std::optional<PxRect> strip;    // h: the strip's own height
  bool toolbarVisible = false;
  std::optional<PxRect> toolbar;  // Pic_Btn
  std::optional<std::int32_t> toolbarRightCapLeft;
  std::optional<PxRect> container;  // pCnt
  // Rows at the container's top that the strip's foot lies over too. Beside
  // the strip nothing covers them: they are cut from the container so the
  // title band shows there, not the page's white.
  std::int32_t containerTopUnderStrip = 0;
};

LayoutResult ComputeLayout(const LayoutInput& in);

// Twips from each title button's Left to the window's right edge.
inline constexpr std::array<std::int32_t, kTitleButtonCount> kTitleButtonOffsetTwips{730, 1105, 1465, 1825};
// The designed client area (15540 x 9585 twips).
inline constexpr std::int32_t kDesignWidthPx = 1036;
inline constexpr std::int32_t kDesignHeightPx = 639;
// Below this no layout move gives a negative size, with or without the toolbar.
inline constexpr std::int32_t kMinWidthPx = 400;
inline constexpr std::int32_t kMinHeightPx = 240;

}  // namespace zuvo::player
