/*
 * Hit-tests a window's border, works out new edges during a drag resize and maps edges to cursor
 * codes, and ResizeMachine ties these to an outline drawn on an IResizeSurface. Edge codes go
 * clockwise from 0 at the top: 1 top-right, 2 right, 3 bottom-right, 4 bottom, 5 bottom-left, 6
 * left, 7 top-left. Press starts a resize and draws the first outline, and Move draws the old
 * outline again before the new one while the left button is held. Release and Cancel both draw the
 * last outline once more and end the outline, and only Release moves the window.
 */
#include "controls/core/edge_resize.h"

#include <algorithm>
#include <cstdlib>

#include "controls/core/rounding.h"

namespace ctl {
namespace {
// A point within kEdgeNear pixels on either side counts as on the line.
bool Near(std::int32_t a, std::int32_t b) { return std::abs(a - b) <= kEdgeNear; }
}  // namespace

std::int32_t EdgeAt(const Edges& w, Point p) {
  // Corners are tested before sides, and each side excludes the kEdgeNear span at its two ends, so
  // a point near two lines always gets the corner.
  if (Near(p.x, w.left) && Near(p.y, w.bottom)) return 5;
  if (Near(p.y, w.top) && Near(p.x, w.left)) return 7;
  if (Near(p.x, w.right) && Near(p.y, w.bottom)) return 3;
  if (Near(p.x, w.right) && Near(p.y, w.top)) return 1;
  if (Near(p.y, w.top) && w.left + kEdgeNear < p.x && p.x < w.right - kEdgeNear) return 0;
  if (Near(p.x, w.right) && w.top + kEdgeNear < p.y && p.y < w.bottom - kEdgeNear) return 2;
  if (Near(p.y, w.bottom) && w.left + kEdgeNear < p.x && p.x < w.right - kEdgeNear) return 4;
  if (Near(p.x, w.left) && w.top + kEdgeNear < p.y && p.y < w.bottom - kEdgeNear) return 6;
  return kEdgeNone;
}

Edges ApplyEdge(const Edges& o, std::int32_t edge, Point p, Size minSize) {
  Edges n = o;
  const bool top = edge == 0 || edge == 1 || edge == 7;
  const bool right = edge == 1 || edge == 2 || edge == 3;
  const bool bottom = edge == 3 || edge == 4 || edge == 5;
  const bool left = edge == 5 || edge == 6 || edge == 7;
  // A side never passes the opposite one minus the minimum size.
  if (top) n.top = std::min(p.y, n.bottom - minSize.cy);
  if (bottom) n.bottom = std::max(p.y, n.top + minSize.cy);
  if (left) n.left = std::min(p.x, n.right - minSize.cx);
  if (right) n.right = std::max(p.x, n.left + minSize.cx);
  return n;
}

std::int32_t CursorForEdge(std::int32_t edge) {
  switch (edge) {
    // Opposite edges share a cursor code, and anything that is not an edge gets 1.
    case 0: case 4: return 7;
    case 1: case 5: return 6;
    case 2: case 6: return 9;
    case 3: case 7: return 8;
    default: return 1;
  }
}

std::int32_t ResizeMachine::Press(Point p, const Edges& window, bool maximised, IResizeSurface& surface) {
  edge_ = EdgeAt(window, p);
  // A press on an edge does not start a second resize while one is running and is ignored on a
  // maximised window, but the edge it hit is returned either way.
  if (edge_ != kEdgeNone && !resizing_ && !maximised) {
    resizing_ = true;
    drawn_ = window;
    surface.BeginOutline();
    surface.DrawOutline(drawn_);
  }
  return edge_;
}

ResizeMachine::MoveOutcome ResizeMachine::Move(Point p, const Edges& window, bool leftHeld, bool maximised,
                                               IResizeSurface& surface) {
  MoveOutcome out;
  // Only while idle does hovering re-test the edge and ask the caller to raise MouseSize, so the
  // edge stays fixed for a whole drag.
  if (!resizing_ && !maximised) {
    edge_ = EdgeAt(window, p);
    out.raiseMouseSize = true;
    out.edge = edge_;
  }
  if (resizing_ && leftHeld) {
    // The new outline is computed from the last outline drawn, not from the real window.
    const Edges next = ApplyEdge(drawn_, edge_, p, minSize_);
    surface.DrawOutline(drawn_);
    surface.DrawOutline(next);
    drawn_ = next;
  }
  return out;
}

void ResizeMachine::Release(IResizeSurface& surface) {
  if (!resizing_) return;
  resizing_ = false;
  surface.DrawOutline(drawn_);
  surface.MoveWindowTo(drawn_);
  surface.EndOutline();
}

void ResizeMachine::Cancel(IResizeSurface& surface) {
  if (!resizing_) return;
  resizing_ = false;
  surface.DrawOutline(drawn_);
  surface.EndOutline();
}

std::int16_t TaskbarHeightTwips(std::int32_t screenHeightTwips, std::int32_t tppX, std::int32_t workBottomPx) {
  // A non-positive twips-per-pixel value gives 0 instead of dividing by zero.
  if (tppX <= 0) return 0;
  // Example: a 16200-twip screen at 15 twips per pixel is 1080 pixels, so a work area ending at
  // 1040 leaves 40 pixels, or 600 twips.
  const double below = (static_cast<double>(screenHeightTwips) / tppX - workBottomPx) * tppX;
  return static_cast<std::int16_t>(RoundHalfEven(below));
}

}  // namespace ctl
