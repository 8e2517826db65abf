#pragma once
// The picture pop-up menu's rules, in twips: where items go, how big the menu
// is, where it opens, and the 100 ms machine that reports a choice once the
// menu has lost the focus.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/core/geometry.h"

namespace ctl {

inline constexpr std::int32_t kMenuFirstTop = 20;
inline constexpr std::int32_t kMenuItemStep = 360;   // also the item height
inline constexpr std::int32_t kMenuLineGap = 30;
inline constexpr std::int32_t kMenuItemLeft = 360;
inline constexpr std::int32_t kMenuWidthExtra = 660; // caption width + this = menu width
inline constexpr std::int32_t kMenuItemInset = 380;  // menu width - this = item width
inline constexpr std::int32_t kMenuTickMs = 100;

class PictureMenuLayout {
 public:
  // Returns the new item's top.
  std::int32_t AddItem(std::int32_t captionWidthTwips);
  // A 30-twip gap from the next top on (0 before any item: a separator made
  // first moves the first item from 0 to 30, not to 20 + 30). Returns the
  // gap's top.
  std::int32_t AddLine();
  void Reset();
  std::int32_t Count() const { return static_cast<std::int32_t>(tops_.size()); }
  std::int32_t Top(std::int32_t index) const { return tops_.at(static_cast<std::size_t>(index - 1)); }  // 1-based
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return NextTop() + 10; }
  std::int32_t ItemWidth() const { return width_ - kMenuItemInset; }
  std::int32_t NextTop() const { return nextTop_ == 0 ? kMenuFirstTop : nextTop_; }
  // The 1-based item under a point of the menu (twips), 0 when none.
  std::int32_t ItemAt(std::int32_t xTwips, std::int32_t yTwips) const;

 private:
  std::int32_t nextTop_ = 0;  // 0: nothing added yet
  std::int32_t width_ = 0;
  std::vector<std::int32_t> tops_;
};

// Top-left of the menu, in pixels, for a cursor and the monitor holding it:
// at the cursor; left of it when it would pass the right edge, above it when
// it would pass the bottom; never left of or above the monitor.
Point PlaceMenu(Point cursorPx, Size menuPx, Edges monitorPx);

// Timer1's work. The form's Tag is the chosen index (0 none).
class MenuChoiceMachine {
 public:
  void Shown() { running_ = true; tag_ = 0; }
  void Chosen(std::int32_t index) { tag_ = index; }
  void Hidden() { running_ = false; }
  bool Running() const { return running_; }
  std::int32_t Tag() const { return tag_; }
  // One tick: the index to report (0 none). When it returns with the menu
  // inactive, the menu is to be hidden and the timer stopped.
  struct Step {
    std::int32_t click = 0;
    bool hide = false;
  };
  Step Tick(bool menuActive);

 private:
  bool running_ = false;
  std::int32_t tag_ = 0;
};

}  // namespace ctl
