/*
 * Lays out the picture menu's items top to bottom in twips and finds the item under a point. It
 * places the menu on the monitor and runs the timer step that reports a choice.
 */
#include "controls/core/picture_menu.h"

#include <algorithm>

namespace ctl {

std::int32_t PictureMenuLayout::AddItem(std::int32_t captionWidthTwips) {
  // The first item goes at 20, and each later one 360 lower: 20, 380, 740.
  const std::int32_t top = NextTop();
  tops_.push_back(top);
  nextTop_ = top + kMenuItemStep;
  // The menu is as wide as the widest caption plus 660, and it never shrinks when a narrower item
  // is added.
  width_ = std::max(width_, captionWidthTwips + kMenuWidthExtra);
  return top;
}

std::int32_t PictureMenuLayout::AddLine() {
  const std::int32_t top = nextTop_;
  nextTop_ += kMenuLineGap;
  return top;
}

void PictureMenuLayout::Reset() {
  nextTop_ = 0;
  width_ = 0;
  tops_.clear();
}

std::int32_t PictureMenuLayout::ItemAt(std::int32_t x, std::int32_t y) const {
  // Hits count only between x = 360 and 360 + width - 380. Anything outside that strip gives 0,
  // whatever y is.
  if (x < kMenuItemLeft || x >= kMenuItemLeft + ItemWidth()) return 0;
  for (size_t i = 0; i < tops_.size(); ++i)
    if (y >= tops_[i] && y < tops_[i] + kMenuItemStep) return static_cast<std::int32_t>(i + 1);
  return 0;
}

Point PlaceMenu(Point cursor, Size menu, Edges monitor) {
  Point at = cursor;
  if (cursor.x + menu.cx > monitor.right) at.x = cursor.x - menu.cx;
  if (cursor.y + menu.cy > monitor.bottom) at.y = cursor.y - menu.cy;
  // Flipping comes first and clamping second, so a menu larger than the space on both sides ends
  // up pinned to the monitor's left or top edge.
  at.x = std::max(at.x, monitor.left);
  at.y = std::max(at.y, monitor.top);
  return at;
}

MenuChoiceMachine::Step MenuChoiceMachine::Tick(bool menuActive) {
  // Nothing is reported while the menu still holds the focus. Once it loses it, the tag is
  // reported once and cleared, and the machine stops.
  if (!running_ || menuActive) return {};
  Step step;
  step.click = tag_;
  step.hide = true;
  tag_ = 0;
  running_ = false;
  return step;
}

}  // namespace ctl
