/*
 * EdgeAt maps a point to an edge code (0 top, 1 top-right, 2 right, 3 bottom-right, 4 bottom, 5
 * bottom-left, 6 left, 7 top-left) or -1, using a band of 5 units on either side of each edge.
 * CursorForEdge picks the cursor for a code. ApplyEdge moves only the dragged sides and keeps a
 * minimum size. ResizeMachine draws an XOR outline through IResizeSurface from Press to Release,
 * then moves the window, or erases the outline on Cancel. Edges are given as left, top, right,
 * bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/core/edge_resize.h"

namespace ctl {
namespace {

TEST(EdgeAt, PrecedenceTable) {
  const Edges r{100, 100, 500, 400};
  struct Case { Point p; std::int32_t want; const char* why; };
  // A corner applies only when the point lies within 5 of both of its edges: (105, 105) gives 7
  // but (106, 106) gives -1.
  const std::vector<Case> cases = {
      {{103, 397}, 5, "bottom-left beats left and bottom"},
      {{100, 100}, 7, "top-left"},
      {{500, 400}, 3, "bottom-right"},
      {{497, 102}, 1, "top-right"},
      {{300, 104}, 0, "top"},
      {{499, 250}, 2, "right"},
      {{300, 405}, 4, "bottom, 5 outside still near"},
      {{105, 300}, 6, "a distance of exactly 5 is near"},
      {{106, 300}, -1, "6 away"},
      {{106, 106}, -1, "inside near the corner"},
      {{300, 250}, -1, "centre"},
      {{105, 105}, 7, "corner zone is 5 both ways"},
  };
  for (const auto& c : cases) EXPECT_EQ(EdgeAt(r, c.p), c.want) << c.why;
}

TEST(EdgeAt, BandLimitsLeaveNoGapAlongAnEdge) {
  const Edges r{100, 100, 500, 400};
  // Sweeps each edge from 5 before to 5 past its corners; every point must hit some edge, with no
  // gap where the corner zone ends.
  for (std::int32_t x = 95; x <= 505; ++x) EXPECT_NE(EdgeAt(r, {x, 100}), -1) << x;
  for (std::int32_t y = 95; y <= 405; ++y) EXPECT_NE(EdgeAt(r, {500, y}), -1) << y;
}

TEST(CursorForEdge, Table) {
  // Opposite edges share a cursor: top and bottom give 7, right and left 6, and each diagonal pair
  // 9 or 8.
  const std::vector<std::int32_t> want = {7, 6, 9, 8, 7, 6, 9, 8};
  for (std::int32_t e = 0; e < 8; ++e) EXPECT_EQ(CursorForEdge(e), want[e]) << e;
  EXPECT_EQ(CursorForEdge(-1), 1);
}

TEST(ApplyEdge, DraggedSidesFollowAndStopAtTheMinimum) {
  const Edges o{100, 100, 500, 400};
  EXPECT_EQ(ApplyEdge(o, 2, {600, 999}), (Edges{100, 100, 600, 400}));
  EXPECT_EQ(ApplyEdge(o, 7, {50, 60}), (Edges{50, 60, 500, 400}));
  EXPECT_EQ(ApplyEdge(o, 5, {120, 450}), (Edges{120, 100, 500, 450}));
  // With a minimum width of 120, a right edge dragged to 0 stops at 100 + 120 = 220.
  EXPECT_EQ(ApplyEdge(o, 2, {0, 0}, {120, 90}), (Edges{100, 100, 220, 400})) << "past the opposite edge";
  // With a minimum height of 90, a top edge dragged to 900 stops at 400 - 90 = 310.
  EXPECT_EQ(ApplyEdge(o, 0, {0, 900}, {120, 90}), (Edges{100, 310, 500, 400}));
}

struct Recorder : IResizeSurface {
  std::vector<std::string> calls;
  std::vector<Edges> outlines;
  void BeginOutline() override { calls.push_back("begin"); }
  void DrawOutline(const Edges& r) override { calls.push_back("draw"); outlines.push_back(r); }
  void EndOutline() override { calls.push_back("end"); }
  void MoveWindowTo(const Edges& r) override { calls.push_back("move"); moved = r; }
  Edges moved;
  // Every outline drawn an even number of times (XOR balance).
  bool Balanced() const {
    for (const auto& a : outlines) {
      // XOR drawing erases an outline when it is drawn a second time, so an odd count means one is
      // left on the screen.
      int n = 0;
      for (const auto& b : outlines) n += (a == b) ? 1 : 0;
      if (n % 2 != 0) return false;
    }
    return true;
  }
};

TEST(ResizeMachine, PressAndReleaseWithoutMovingMovesToTheSameRectangle) {
  const Edges w{100, 100, 500, 400};
  ResizeMachine m;
  Recorder s;
  EXPECT_EQ(m.Press({500, 250}, w, false, s), 2);
  m.Release(s);
  // Press draws the outline once; Release draws it again to erase it, moves the window and ends.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"begin", "draw", "draw", "move", "end"}));
  EXPECT_EQ(s.moved, w);
  EXPECT_TRUE(s.Balanced());
}

TEST(ResizeMachine, DraggingTheRightEdgeChangesOnlyTheRightSide) {
  const Edges w{100, 100, 500, 400};
  ResizeMachine m;
  Recorder s;
  (void)m.Press({500, 250}, w, false, s);
  (void)m.Move({550, 260}, w, true, false, s);
  (void)m.Move({580, 300}, w, true, false, s);
  m.Release(s);
  EXPECT_EQ(s.moved, (Edges{100, 100, 580, 400}));
  EXPECT_TRUE(s.Balanced());
}

// With the last flag of Move set, nothing is drawn and no MouseSize is raised; with both flags
// clear, a move over the right edge raises MouseSize with edge 2.
TEST(ResizeMachine, MaximisedBlocksResizeAndMouseSize) {
  const Edges w{0, 0, 800, 600};
  ResizeMachine m;
  Recorder s;
  (void)m.Press({800, 300}, w, true, s);
  EXPECT_FALSE(m.Resizing());
  const auto out = m.Move({800, 300}, w, false, true, s);
  EXPECT_FALSE(out.raiseMouseSize);
  EXPECT_TRUE(s.calls.empty());
  const auto idle = m.Move({800, 300}, w, false, false, s);
  EXPECT_TRUE(idle.raiseMouseSize);
  EXPECT_EQ(idle.edge, 2);
}

TEST(ResizeMachine, LosingTheCaptureErasesTheOutlineWithoutMoving) {
  const Edges w{100, 100, 500, 400};
  ResizeMachine m;
  Recorder s;
  (void)m.Press({100, 250}, w, false, s);
  (void)m.Move({60, 250}, w, true, false, s);
  // Cancel must erase the outline and end without moving the window; a Release that comes later
  // does nothing.
  m.Cancel(s);
  EXPECT_FALSE(m.Resizing());
  EXPECT_TRUE(s.Balanced());
  EXPECT_EQ(s.calls.back(), "end");
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "move"), 0);
  m.Release(s);  // the button-up that may still come changes nothing
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "move"), 0);
}

TEST(TaskbarHeightTwips, WhatLiesBelowTheWorkArea) {
  // 768 * 15 twips of screen at 15 twips per pixel, with the work area ending at 728, leaves 40
  // pixels, which is 600 twips.
  EXPECT_EQ(TaskbarHeightTwips(768 * 15, 15, 728), 600);
  EXPECT_EQ(TaskbarHeightTwips(768 * 15, 15, 768), 0);
}

}  // namespace
}  // namespace ctl
