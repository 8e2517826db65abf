#pragma once
// The tab strip's rules without the window: properties, selection, layout
// and the mouse state machine. The Win32 strip feeds it input and carries
// out what it answers.
#include <cstdint>
#include <optional>

#include "controls/core/property_bag.h"
#include "controls/core/tab_items.h"
#include "controls/core/tab_layout.h"

namespace ctl {

inline constexpr std::int16_t kButtonLeft = 1;
inline constexpr std::int16_t kButtonRight = 2;
inline constexpr std::int16_t kButtonMiddle = 4;

// What the strip must do after an input, in this order: remove a tab (asks
// the host), fit the selected page, repaint, then raise events.
struct TabStripReaction {
  bool fitSelectedForm = false;
  bool paintTabs = false;   // recompose the tab area over the kept background
  // When set, only this part of the tab area changed (tab-area pixels): the
  // strip recomposes and copies just that part.
  std::optional<Box> dirty;
  bool redrawAll = false;   // background (raises OnDrawBackground) and tabs
  std::int32_t removeIndex = -1;
  bool trackLeave = false;
  bool raiseHover = false;
  std::int32_t hoverIndex = 0;   // OnMouseHover's index
  std::int32_t eventIndex = 0;   // index of the mouse event itself
  bool raiseLeave = false;
};

struct TabStripProperties {
  std::int32_t tabStyle = 0;
  std::int32_t tabLeftSize = 40;
  std::int32_t tabRightSize = 0;
  // Read with the current values as defaults; always written.
  void Read(const PropertyBag& bag);
  void Write(PropertyBag& bag) const;
};

class TabStripModel {
 public:
  TabStripModel(CTabItems& items, LibraryVariant variant) : items_(items), variant_(variant) {}

  TabStripProperties props;
  std::int32_t stripWidth = 0;
  bool drawingEnabled = false;

  TabLook Look() const { return MakeTabLook(props.tabStyle, variant_); }
  StripMetrics Metrics() const { return {stripWidth, props.tabLeftSize, props.tabRightSize}; }
  std::int32_t StripHeight() const { return Look().stripHeight; }
  std::int32_t AreaWidth() const { return Metrics().AreaWidth(); }

  std::int32_t Selected() const { return selected_; }
  std::int32_t Hover() const { return hover_; }
  std::int32_t CloseState() const { return closeState_; }
  std::int32_t TabWidth() const { return tabWidth_; }

  // ComputeTabWidth then PlaceTabs; false (nothing done) while drawing is off.
  bool Layout();
  bool ComputeWidth();
  HitResult Hit(std::int32_t x, std::int32_t y) const;

  // Selection rules around the list's calls into the strip.
  // Returns true when Selected moved from "none" to 0.
  void OnAdded(std::int32_t insertedAt);
  void OnRemoved(std::int32_t index);
  void OnCleared();
  // The Selected property write: false = nothing happened (no repaint).
  struct SelectOutcome {
    bool changed = false;
    bool fitSelectedForm = false;
  };
  SelectOutcome WriteSelected(std::int32_t value);

  // Mouse input; x and y in pixels of the control.
  TabStripReaction Press(std::int16_t button, std::int16_t shift, float x, float y);
  TabStripReaction Move(std::int16_t button, float x, float y);
  TabStripReaction Release(std::int16_t button, float x, float y);
  TabStripReaction Leave();
  // The list changed under a mouse that did not move (a tab added or
  // removed): the hover follows the cursor's place as a move there would.
  // cursor: pixels of the control; null when the strip is not under it.
  TabStripReaction Rehover(std::optional<Point> cursor);
  // The double click replays the last press (refreshed on every press).
  struct Remembered {
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;
  };
  const Remembered& LastPress() const { return lastPress_; }

  std::vector<TabPaintOp> PaintList() const;
  // The cells of these tabs (invalid positions ignored); nullopt when none.
  std::optional<Box> CellsOf(std::initializer_list<std::int32_t> positions) const;

 private:
  CTabItems& items_;
  LibraryVariant variant_;
  std::int32_t selected_ = -1;
  std::int32_t hover_ = -1;
  std::int32_t closeState_ = 0;
  std::int32_t tabWidth_ = 108;
  Remembered lastPress_;
};

}  // namespace ctl
