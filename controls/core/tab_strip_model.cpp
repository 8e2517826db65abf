/*
 * Keeps the tab strip's state apart from any window. Layout sizes and places the tabs, the list's
 * add, remove and clear calls keep selected_ on the same tab, and the mouse handlers update hover_
 * and closeState_ and answer with a TabStripReaction for the strip to carry out. closeState_ is 0
 * for none, 1 while the mouse is on a close mark and 2 once one is pressed. Look is rebuilt from
 * props and the variant on every call, so a changed TabStyle shows on the next layout or paint.
 */
#include "controls/core/tab_strip_model.h"

#include <algorithm>

#include "controls/core/rounding.h"

namespace ctl {

void TabStripProperties::Read(const PropertyBag& bag) {
  tabStyle = bag.ReadInt("TabStyle", tabStyle);
  tabLeftSize = bag.ReadInt("TabLeftSize", tabLeftSize);
  tabRightSize = bag.ReadInt("TabRightSize", tabRightSize);
}

void TabStripProperties::Write(PropertyBag& bag) const {
  bag.Write("TabStyle", tabStyle);
  bag.Write("TabLeftSize", tabLeftSize);
  bag.Write("TabRightSize", tabRightSize);
}

bool TabStripModel::ComputeWidth() {
  if (!drawingEnabled) return false;
  std::int32_t locked = 0;
  // Tabs whose LockSize is set are counted as the locked k of ComputeTabWidth; while drawing is
  // off tabWidth_ keeps its old value.
  for (const auto& item : items_.Items()) locked += item->LockSize() ? 1 : 0;
  tabWidth_ = ComputeTabWidth(stripWidth, props.tabLeftSize, props.tabRightSize, items_.Count(), locked, Look());
  return true;
}

bool TabStripModel::Layout() {
  if (!ComputeWidth()) return false;
  if (items_.Count() > 0) PlaceTabs(items_.Items(), tabWidth_, Look());
  return true;
}

HitResult TabStripModel::Hit(std::int32_t x, std::int32_t y) const {
  return HitTest(x, y, Metrics(), items_.Items(), Look());
}

void TabStripModel::OnAdded(std::int32_t insertedAt) {
  // Any selection outside 0..Count, including none (-1), becomes 0, so the first tab added is
  // selected; otherwise an insert at or before it shifts it: with 2 selected, an insert at 1 gives
  // 3.
  if (selected_ < 0 || selected_ > items_.Count()) {
    selected_ = 0;
  } else if (insertedAt >= 0 && insertedAt <= selected_ && items_.Count() > 1) {
    ++selected_;  // the same tab stays selected when one is inserted before it
  }
}

void TabStripModel::OnRemoved(std::int32_t index) {
  // Removing the selected tab selects the first one; removing an earlier tab shifts the selection
  // down: with 3 selected, removing 1 gives 2.
  if (index == selected_) {
    selected_ = 0;
  } else if (index < selected_) {
    --selected_;
  }
  if (items_.Count() == 0) selected_ = -1;  // no tab, nothing selected
  // Another tab (or none) now lies under the mouse: the next move hovers it
  // afresh, so the host's hover event (the tip's text) follows the change.
  hover_ = -1;
  closeState_ = 0;
}

void TabStripModel::OnCleared() {
  selected_ = items_.Count() == 0 ? -1 : 0;
  hover_ = -1;
}

TabStripModel::SelectOutcome TabStripModel::WriteSelected(std::int32_t value) {
  if (value < 0) {
    selected_ = -1;
    return {true, false};
  }
  // With Count 3 only 0 to 2 are taken; 3 is refused and nothing changes, while a negative value
  // clears the selection without fitting a page.
  if (value > items_.Count() - 1) return {false, false};
  selected_ = value;
  return {true, true};
}

TabStripReaction TabStripModel::Press(std::int16_t button, std::int16_t shift, float x, float y) {
  // Stored for every button, before the button filter, so a double click replays the newest press.
  lastPress_ = {button, shift, x, y};
  TabStripReaction r;
  if (button != kButtonLeft) return r;
  const HitResult hit = Hit(RoundHalfEven(x), RoundHalfEven(y));
  r.eventIndex = hit.index;
  if (hit.index >= 0 && hit.index < items_.Count()) {
    // A press on another tab's body selects it; a press on a close mark only shows it pressed (2);
    // a press on the selected tab's body does nothing.
    if (hit.index != selected_ && !hit.close) {
      selected_ = hit.index;
      r.fitSelectedForm = true;
      r.paintTabs = true;
    } else if (hit.close && closeState_ != 2) {
      closeState_ = 2;
      r.paintTabs = true;
      r.dirty = CellsOf({hit.index, hover_});
    }
  }
  return r;
}

TabStripReaction TabStripModel::Move(std::int16_t button, float x, float y) {
  TabStripReaction r;
  // Moves with a button held are ignored, so hover_ keeps the tab that was hovered when the button
  // went down.
  if (button != 0) return r;
  r.trackLeave = true;
  const HitResult hit = Hit(RoundHalfEven(x), RoundHalfEven(y));
  r.eventIndex = hit.index;
  const std::int32_t state = hit.close ? 1 : 0;
  // The hover event follows only a change of tab; entering or leaving a close mark just repaints.
  // Between two places off any tab, say -2 to -3, CellsOf yields nothing and no paint is asked.
  if (hit.index != hover_ || state != closeState_) {
    if (hit.index != hover_) {
      r.raiseHover = true;
      r.hoverIndex = hit.index;
    }
    // Only the cells of the tab left and the tab entered change.
    r.dirty = CellsOf({hover_, hit.index});
    hover_ = hit.index;
    closeState_ = state;
    r.paintTabs = r.dirty.has_value();
  }
  return r;
}

TabStripReaction TabStripModel::Release(std::int16_t button, float x, float y) {
  TabStripReaction r;
  if (button != kButtonLeft) return r;
  const HitResult hit = Hit(RoundHalfEven(x), RoundHalfEven(y));
  r.eventIndex = hit.index;
  closeState_ = 0;
  // A tab is removed only when released on the close mark of the tab hovered before the press, and
  // only if its button is shown.
  if (hit.index >= 0 && hit.index < items_.Count() && hit.index == hover_ && hit.close &&
      !items_.Items()[static_cast<std::size_t>(hit.index)]->HideButton()) {
    r.removeIndex = hit.index;
  }
  r.redrawAll = true;
  return r;
}

TabStripReaction TabStripModel::Leave() {
  TabStripReaction r;
  if (hover_ != -1) {
    r.dirty = CellsOf({hover_});
    hover_ = -1;
    r.paintTabs = true;
  }
  r.raiseLeave = true;
  return r;
}

TabStripReaction TabStripModel::Rehover(std::optional<Point> cursor) {
  TabStripReaction r;
  if (!cursor) {
    hover_ = -1;  // as the leave notice leaves it
    closeState_ = 0;
    return r;
  }
  r.trackLeave = true;
  const HitResult hit = Hit(cursor->x, cursor->y);
  r.eventIndex = hit.index;
  if (hit.index != hover_) {
    r.raiseHover = true;
    r.hoverIndex = hit.index;
  }
  hover_ = hit.index;
  closeState_ = hit.close ? 1 : 0;
  return r;
}

std::optional<Box> TabStripModel::CellsOf(std::initializer_list<std::int32_t> positions) const {
  const TabLook look = Look();
  std::optional<Box> all;
  for (std::int32_t i : positions) {
    if (i < 0 || i >= items_.Count()) continue;
    const CTabItem& item = *items_.Items()[static_cast<std::size_t>(i)];
    if (item.Width() <= 0) continue;
    const Box cell = look.TabRect(item.Left(), item.Width());
    if (!all) {
      all = cell;
    } else {
      // Cells join into their bounding box: {14,0,108,25} and {230,0,108,25} give {14,0,324,25}.
      const std::int32_t left = std::min(all->x, cell.x), right = std::max(all->x + all->w, cell.x + cell.w);
      const std::int32_t top = std::min(all->y, cell.y), bottom = std::max(all->y + all->h, cell.y + cell.h);
      all = Box{left, top, right - left, bottom - top};
    }
  }
  return all;
}

std::vector<TabPaintOp> TabStripModel::PaintList() const {
  return BuildTabPaintList(items_.Items(), selected_, hover_, closeState_, Look());
}

}  // namespace ctl
