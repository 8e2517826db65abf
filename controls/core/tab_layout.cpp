/*
 * Turns a TabLook into tab geometry. MakeTabLook picks the metrics, ComputeTabWidth shares the
 * free strip width among the unlocked tabs, and PlaceTabs writes each item's Left and Width.
 * HitTest and BuildTabPaintList then read those stored positions, so PlaceTabs must run after any
 * change to the list or the strip width. The paint list is ordered so that the selected tab is
 * drawn last, after the bold-font switch.
 */
#include "controls/core/tab_layout.h"

#include "controls/core/rounding.h"
#include "controls/core/tab_items.h"

namespace ctl {

TabLook MakeTabLook(std::int32_t tabStyle, LibraryVariant variant) {
  TabLook look;
  look.player = variant.player;
  // Style 0 keeps the default-constructed look, with only player set. Any non-zero style gives the
  // second look.
  if (tabStyle == 0) return look;  // the defaults are the first look
  look.second = true;
  look.stripHeight = variant.player ? 32 : 28;
  look.standardWidth = 124;
  look.cellWidth = 124;
  look.cellHeight = 26;
  look.cellXNormal = 1;
  look.cellXHover = 125;
  look.cellXSelected = 249;
  look.closeXNormal = 385;
  look.closeXSelected = 373;
  look.closeXHover = 397;
  look.closeXPressed = 409;
  look.firstX = 0;
  look.gap = 5;
  return look;
}

Box TabLook::TabRect(std::int32_t left, std::int32_t width) const {
  if (second) return {left, 0, width, cellHeight};
  // The first look's cell starts 14 px left of the tab's Left.
  return {left - 14, 0, width + 14, cellHeight};
}

Point TabLook::CloseButtonAt(std::int32_t left, std::int32_t width) const {
  // Anchored from the right edge. HitTest uses the same offsets for the close zone.
  if (second) return {left + width - 20, 7};
  return {left + width - 24, 6};
}

Box TabLook::CaptionBox(std::int32_t left, std::int32_t width, bool hasButton, bool selected) const {
  if (second) return hasButton ? Box{left + 4, 0, width - 28, 26} : Box{left + 4, 0, width - 8, 26};
  if (selected && (hasButton || player)) return {left, 0, width - 26, 25};
  // First look, width 120: with a button, an unselected tab gets a box 82 wide and a selected one
  // 94 wide.
  return hasButton ? Box{left, 0, width - 38, 25} : Box{left, 0, width - 14, 25};
}

Box TabLook::CaptionRoom(std::int32_t left, std::int32_t width, bool hasButton, bool selected) const {
  // With a button in the first look, the room is wider than the unselected box (width-26 against
  // width-38), so FitCaptionBox can widen it.
  if (!second && hasButton) return {left, 0, width - 26, 25};
  return CaptionBox(left, width, hasButton, selected);
}

std::int32_t ComputeTabWidth(std::int32_t stripWidth, std::int32_t leftSize, std::int32_t rightSize, std::int32_t n,
                             std::int32_t k, const TabLook& look) {
  // The second look reserves one 5 px gap per tab; the first look reserves a flat 14 px.
  const std::int32_t reserved = look.second ? 5 * n : 14;
  const std::int32_t free = stripWidth - leftSize - rightSize - look.standardWidth * k - reserved;
  if (n <= k) return look.standardWidth;
  // For example, in the second look with strip 400, sides 20 + 20, n = 4 and k = 1, free =
  // 400-40-124-20 = 216, and 216 / 3 = 72. A very narrow strip makes free negative and the width 0
  // or below, and AddTab then draws nothing for that tab.
  const std::int32_t width = RoundHalfEven(static_cast<double>(free) / (n - k));
  return width > look.standardWidth ? look.standardWidth : width;
}

void PlaceTabs(const TabList& items, std::int32_t tabWidth, const TabLook& look) {
  std::int32_t x = look.firstX;
  for (const auto& item : items) {
    item->SetLeft(x);
    item->SetWidth(item->LockSize() ? look.standardWidth : tabWidth);
    // Tabs are laid out in list order, each followed by the look's gap. Locked tabs always take
    // the standard width.
    x += item->Width() + look.gap;
  }
}

HitResult HitTest(std::int32_t x, std::int32_t y, const StripMetrics& strip, const TabList& items, const TabLook& look) {
  // Bounds are inclusive, so x = strip.width still lies inside the strip.
  if (x < 0 || x > strip.width || y < 0 || y > kHitTestMaxY) return {kHitOutside, false};
  if (x > strip.width - strip.rightSize || x < strip.leftSize) return {kHitMargin, false};
  if (items.empty()) return {kHitNone, false};
  const std::int32_t rx = x - strip.leftSize;
  // The first 14 px past the left margin count as tab 0 without the close button, in both looks.
  if (rx <= 14) return {0, false};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CTabItem& item = *items[i];
    const std::int32_t r = item.Left() + item.Width();
    // A boundary pixel shared by two tabs goes to the earlier one. A point in a gap falls through
    // to kHitNone.
    if (item.Left() <= rx && rx <= r) {
      bool close = false;
      if (!item.HideButton()) {
        close = look.second ? (r - 20 <= rx && rx <= r - 8 && 7 <= y && y <= 19)
                            : (r - 24 <= rx && rx <= r - 12 && 6 <= y && y <= 18);
      }
      return {static_cast<std::int32_t>(i), close};
    }
  }
  return {kHitNone, false};
}

CaptionPlacement PlaceCaption(const Box& box, std::int32_t textWidth, std::int32_t textHeight) {
  if (textWidth > box.w) {
    // Only the oversized case is recentred vertically. For example, box height 25 and text height
    // 16 give 4.5, which rounds to 4.
    return {{box.x, box.y + RoundHalfEven((box.h - textHeight) / 2.0), box.w, box.h}, kDtEndEllipsis};
  }
  return {box, kDtCentered};
}

Box FitCaptionBox(const Box& box, const Box& room, std::int32_t textWidth, std::int32_t firstWithEllipsis) {
  // The box is kept when the text or its first-character-plus-ellipsis width fits it, or when the
  // room is no wider.
  if (textWidth <= box.w || firstWithEllipsis <= box.w || room.w <= box.w) return box;
  if (textWidth <= room.w || firstWithEllipsis <= room.w) return room;
  return box;  // not even one character fits: as it was
}

namespace {

void AddTab(std::vector<TabPaintOp>& ops, std::int32_t i, const CTabItem& item, bool selected, std::int32_t hover,
            std::int32_t closeState, const TabLook& look) {
  if (item.Width() <= 0) return;  // a tab squeezed to nothing draws nothing
  const bool hovered = hover == i;
  const Box cell = look.TabRect(item.Left(), item.Width());
  if (!cell.Empty()) {
    ops.push_back({TabPaintOp::Kind::Cell, i, cell, {},
                   selected ? look.cellXSelected : (hovered ? look.cellXHover : look.cellXNormal)});
  }
  const bool hasButton = !item.HideButton();
  const Box caption = look.CaptionBox(item.Left(), item.Width(), hasButton, selected);
  const Box room = look.CaptionRoom(item.Left(), item.Width(), hasButton, selected);
  // The caption op carries both the box and the room, for FitCaptionBox at paint time.
  if (!caption.Empty() || !room.Empty()) ops.push_back({TabPaintOp::Kind::Caption, i, caption, room, 0});
  if (hasButton) {
    std::int32_t cellX = selected ? look.closeXSelected : look.closeXNormal;
    if (hovered && closeState == 1) cellX = look.closeXHover;
    // Pressed is checked after hover, so closeState 2 shows the pressed state. Only the hovered
    // tab's button changes state.
    if (hovered && closeState == 2) cellX = look.closeXPressed;
    const Point at = look.CloseButtonAt(item.Left(), item.Width());
    ops.push_back({TabPaintOp::Kind::CloseButton, i, {at.x, at.y, kCloseButtonSize, kCloseButtonSize}, {}, cellX});
  }
}

}  // namespace

std::vector<TabPaintOp> BuildTabPaintList(const TabList& items, std::int32_t selected, std::int32_t hover,
                                          std::int32_t closeState, const TabLook& look) {
  std::vector<TabPaintOp> ops;
  const auto count = static_cast<std::int32_t>(items.size());
  // Unselected tabs are drawn last to first, so an earlier tab paints over the one to its right.
  for (std::int32_t i = count - 1; i >= 0; --i) {
    if (i == selected) continue;
    AddTab(ops, i, *items[static_cast<std::size_t>(i)], false, hover, closeState, look);
  }
  // Emitted even when no tab is selected, so whatever follows is drawn with the bold font.
  ops.push_back({TabPaintOp::Kind::BoldFont, -1, {}, {}, 0});
  // A selection out of range, such as -1, adds no selected tab.
  if (selected >= 0 && selected < count) {
    AddTab(ops, selected, *items[static_cast<std::size_t>(selected)], true, hover, closeState, look);
  }
  return ops;
}

}  // namespace ctl
