#pragma once
// Tab strip geometry: the two looks, tab widths, placing, hit tests, caption
// boxes and the paint order. Pixels throughout.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/core/geometry.h"
#include "controls/core/library_variant.h"

namespace ctl {

class CTabItem;
using TabList = std::vector<std::shared_ptr<CTabItem>>;

struct TabLook {
  bool second = false;           // TabStyle != 0
  bool player = false;
  std::int32_t stripHeight = 25;  // control, buffers, copies
  std::int32_t standardWidth = 108;
  std::int32_t cellWidth = 122;
  std::int32_t cellHeight = 25;
  std::int32_t cellXNormal = 1;
  std::int32_t cellXHover = 123;
  std::int32_t cellXSelected = 245;
  std::int32_t closeXNormal = 379;
  std::int32_t closeXSelected = 367;
  std::int32_t closeXHover = 391;
  std::int32_t closeXPressed = 403;
  std::int32_t firstX = 14;
  std::int32_t gap = 0;

  Box TabRect(std::int32_t left, std::int32_t width) const;
  Point CloseButtonAt(std::int32_t left, std::int32_t width) const;
  Box CaptionBox(std::int32_t left, std::int32_t width, bool hasButton, bool selected) const;
  // The room a squeezed caption may take: up to 2 pixels before the close
  // mark (the selected tab's box), or its box where that is no narrower.
  Box CaptionRoom(std::int32_t left, std::int32_t width, bool hasButton, bool selected) const;
};

inline constexpr std::int32_t kCloseButtonSize = 12;
inline constexpr std::int32_t kHitTestMaxY = 25;  // in both looks

TabLook MakeTabLook(std::int32_t tabStyle, LibraryVariant variant);

// n tabs, k of them locked. Halves to even; capped at the standard width; no
// lower limit (zero or negative widths are kept; drawing skips them).
std::int32_t ComputeTabWidth(std::int32_t stripWidth, std::int32_t leftSize, std::int32_t rightSize, std::int32_t n,
                             std::int32_t k, const TabLook& look);
void PlaceTabs(const TabList& items, std::int32_t tabWidth, const TabLook& look);

// Indexes: -3 outside the strip, -2 in a margin, -1 on no tab.
inline constexpr std::int32_t kHitOutside = -3;
inline constexpr std::int32_t kHitMargin = -2;
inline constexpr std::int32_t kHitNone = -1;

struct HitResult {
  std::int32_t index = kHitNone;
  bool close = false;
  friend bool operator==(const HitResult&, const HitResult&) = default;
};

struct StripMetrics {
  std::int32_t width = 0;  // strip width, pixels
  std::int32_t leftSize = 40;
  std::int32_t rightSize = 0;
  std::int32_t AreaWidth() const { return width - leftSize - rightSize; }
};

HitResult HitTest(std::int32_t x, std::int32_t y, const StripMetrics& strip, const TabList& items, const TabLook& look);

// Where a caption goes once measured: centred when it fits, else ellipsis
// and shifted down by half the free height. Captions are game names, not
// mnemonics: an "&" in them is drawn, never turned into an underline.
inline constexpr std::uint32_t kDtNoPrefix = 0x800;                    // DT_NOPREFIX
inline constexpr std::uint32_t kDtCentered = 0x25 | kDtNoPrefix;      // DT_CENTER | DT_VCENTER | DT_SINGLELINE
inline constexpr std::uint32_t kDtEndEllipsis = 0x8000 | kDtNoPrefix;  // DT_END_ELLIPSIS
struct CaptionPlacement {
  Box box;
  std::uint32_t format = kDtCentered;
  friend bool operator==(const CaptionPlacement&, const CaptionPlacement&) = default;
};
CaptionPlacement PlaceCaption(const Box& box, std::int32_t textWidth, std::int32_t textHeight);
// The box a caption is placed in: its own, unless that is too narrow for the
// first character followed by "..." (firstWithEllipsis) while the room up to
// the close mark holds them or the whole text; then the room. A squeezed tab
// so shows the start of its name, not "..." alone.
Box FitCaptionBox(const Box& box, const Box& room, std::int32_t textWidth, std::int32_t firstWithEllipsis);

// One step of composing the tab area.
struct TabPaintOp {
  enum class Kind { Cell, Caption, CloseButton, BoldFont };
  Kind kind = Kind::Cell;
  std::int32_t item = -1;
  Box box;               // cell or caption box; close button at box.x, box.y
  Box room;              // caption: the room a squeezed caption may take
  std::int32_t cellX = 0;
  friend bool operator==(const TabPaintOp&, const TabPaintOp&) = default;
};

// Positions Count-1 down to 0 except the selected one, then the bold font,
// then the selected tab. Tabs of zero or negative width draw nothing.
std::vector<TabPaintOp> BuildTabPaintList(const TabList& items, std::int32_t selected, std::int32_t hover,
                                          std::int32_t closeState, const TabLook& look);

}  // namespace ctl
