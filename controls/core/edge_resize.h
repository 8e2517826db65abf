#pragma once
// Borderless-window resizing: the edge test, the outline that follows the
// cursor, the resize state machine and the maximise rectangles. Screen
// pixels unless a name says twips.
#include <cstdint>

#include "controls/core/geometry.h"

namespace ctl {

// -1 none, 0 top, 1 top-right, 2 right, 3 bottom-right, 4 bottom,
// 5 bottom-left, 6 left, 7 top-left.
inline constexpr std::int32_t kEdgeNone = -1;
inline constexpr std::int32_t kEdgeNear = 5;

std::int32_t EdgeAt(const Edges& window, Point p);
// The outline's sides follow the cursor by the edge; the result is never
// smaller than minSize (the side being dragged stops there).
Edges ApplyEdge(const Edges& outline, std::int32_t edge, Point p, Size minSize = {});
// The form's mouse-pointer code: 7 NS, 6 NESW, 9 WE, 8 NWSE, 1 arrow.
std::int32_t CursorForEdge(std::int32_t edge);

// What the resize machine asks of the screen.
class IResizeSurface {
 public:
  virtual ~IResizeSurface() = default;
  virtual void BeginOutline() = 0;                 // take the screen DC, capture the mouse
  virtual void DrawOutline(const Edges& r) = 0;    // XOR: drawing twice erases
  virtual void EndOutline() = 0;                   // release DC and capture
  virtual void MoveWindowTo(const Edges& r) = 0;
};

class ResizeMachine {
 public:
  explicit ResizeMachine(Size minSize = {}) : minSize_(minSize) {}
  void SetMinSize(Size s) { minSize_ = s; }
  // Left press at p on a window whose rectangle is `window`. Returns the edge.
  std::int32_t Press(Point p, const Edges& window, bool maximised, IResizeSurface& surface);
  // Returns the edge under the cursor when idle and not maximised (for
  // MouseSize), else kEdgeNone with raiseMouseSize false.
  struct MoveOutcome {
    bool raiseMouseSize = false;
    std::int32_t edge = kEdgeNone;
  };
  MoveOutcome Move(Point p, const Edges& window, bool leftHeld, bool maximised, IResizeSurface& surface);
  void Release(IResizeSurface& surface);
  // Capture lost mid-resize: erase the outline and stop, no move.
  void Cancel(IResizeSurface& surface);
  bool Resizing() const { return resizing_; }
  std::int32_t Edge() const { return edge_; }
  const Edges& Outline() const { return drawn_; }

 private:
  Size minSize_;
  bool resizing_ = false;
  std::int32_t edge_ = kEdgeNone;
  Edges drawn_;
};

// The maximised rectangle is the work area (wherever the taskbar is).
inline Edges MaximisedRect(const Edges& workArea) { return workArea; }
// Height in twips of what lies below the work area.
std::int16_t TaskbarHeightTwips(std::int32_t screenHeightTwips, std::int32_t twipsPerPixelX, std::int32_t workBottomPx);

}  // namespace ctl
