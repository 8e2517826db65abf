/*
 * Line icons drawn from fixed coordinates. Draw builds a Pen for the requested centre, size and
 * colour, then runs the few Pen calls listed for the chosen Kind. Pen maps glyph units in [-1, 1]
 * to pixels around the centre and turns each call into a shape filled on the canvas. Its lines are
 * round-capped capsules and its outlines are rings, both with a width of stroke times a per-call
 * weight. Adding a glyph needs a Kind value and a matching case.
 */
#include "tools/skin/art/glyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skin::glyph {
namespace {

// Glyph space: (-1, -1) top-left to (1, 1) bottom-right of the glyph square.
struct Pen {
  // Pen holds a reference to the canvas, so it must not outlive the canvas passed to Draw.
  Canvas& canvas;
  // half is half the glyph size in pixels, so one glyph unit spans half pixels; stroke is the base
  // line width in pixels.
  float cx, cy, half, stroke;
  Paint paint;

  // For example, with cx 12 and half 7, u = -1 maps to x 5 and u = 1 maps to x 19.
  float X(float u) const { return cx + u * half; }
  float Y(float v) const { return cy + v * half; }
  void Line(float u0, float v0, float u1, float v1, float weight = 1.0f) const {
    // The capsule radius is half of stroke * weight, so the drawn line is stroke * weight wide,
    // with round ends.
    canvas.Fill(Capsule(X(u0), Y(v0), X(u1), Y(v1), stroke * weight / 2), paint);
  }
  void Polyline(std::initializer_list<std::pair<float, float>> pts, float weight = 1.0f) const {
    const auto* prev = pts.begin();
    // Joins each consecutive pair with its own Line, giving n - 1 segments for n points; the round
    // caps fill the joints. Every call here passes three or more points.
    for (const auto* p = pts.begin() + 1; p != pts.end(); prev = p, ++p) Line(prev->first, prev->second, p->first, p->second, weight);
  }
  void Rect(float u0, float v0, float u1, float v1, float radius, float weight = 1.0f) const {
    // An outline, not a fill: a Ring around the rounded box. The corner radius is given in glyph
    // units and scaled by half.
    canvas.Fill(Ring(RoundBox({X(u0), Y(v0), X(u1), Y(v1)}, radius * half), stroke * weight / 2), paint);
  }
  void FillRect(float u0, float v0, float u1, float v1, float radius) const {
    canvas.Fill(RoundBox({X(u0), Y(v0), X(u1), Y(v1)}, radius * half), paint);
  }
  void CircleOutline(float u, float v, float r, float weight = 1.0f) const {
    canvas.Fill(Ring(Circle(X(u), Y(v), r * half), stroke * weight / 2), paint);
  }
  void Dot(float u, float v, float r) const { canvas.Fill(Circle(X(u), Y(v), r * half), paint); }
  void Poly(std::vector<std::pair<float, float>> pts) const {
    // The points are converted to pixels in place on the by-value copy, then moved into the
    // polygon.
    for (auto& p : pts) p = {X(p.first), Y(p.second)};
    canvas.Fill(Polygon(std::move(pts)), paint);
  }
  // The arc is approximated by 24 chords between angles given in degrees from the +u axis. Because
  // v grows downward, increasing angles turn clockwise on screen; for example, 180 to 395 sweeps
  // 215 degrees in steps of about 9.
  void Arc(float u, float v, float r, float fromDeg, float toDeg, float weight = 1.0f) const {
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
      const float a0 = (fromDeg + (toDeg - fromDeg) * i / steps) * std::numbers::pi_v<float> / 180;
      const float a1 = (fromDeg + (toDeg - fromDeg) * (i + 1) / steps) * std::numbers::pi_v<float> / 180;
      Line(u + r * std::cos(a0), v + r * std::sin(a0), u + r * std::cos(a1), v + r * std::sin(a1), weight);
    }
  }
};

}  // namespace

void Draw(Canvas& canvas, Kind kind, float cx, float cy, float size, const Colour& colour) {
  // The stroke never drops below 1.35 px and only grows with size above about 11.7 px: size 14
  // gives 1.61 px, size 8 gives 1.35 px.
  const Pen pen{canvas, cx, cy, size / 2, std::max(1.35f, size * 0.115f), Solid(colour)};
  switch (kind) {
    case Kind::kClose:
      pen.Line(-0.62f, -0.62f, 0.62f, 0.62f);
      pen.Line(0.62f, -0.62f, -0.62f, 0.62f);
      break;
    case Kind::kMinimise:
      pen.Line(-0.62f, 0.25f, 0.62f, 0.25f);
      break;
    case Kind::kMaximise:
      pen.Rect(-0.62f, -0.55f, 0.62f, 0.6f, 0.08f);
      // A heavier bar at weight 1.3 over the rectangle's top edge stands for a title bar.
      pen.Line(-0.62f, -0.45f, 0.62f, -0.45f, 1.3f);
      break;
    case Kind::kRestore:
      // The open polyline is the visible corner of the back window, and the rectangle in front is
      // the front window.
      pen.Polyline({{-0.3f, -0.35f}, {-0.3f, -0.68f}, {0.7f, -0.68f}, {0.7f, 0.3f}, {0.42f, 0.3f}});
      pen.Rect(-0.7f, -0.3f, 0.35f, 0.72f, 0.06f);
      break;
    case Kind::kMenu:
      pen.Line(-0.62f, -0.5f, 0.62f, -0.5f);
      pen.Line(-0.62f, 0.0f, 0.62f, 0.0f);
      pen.Line(-0.62f, 0.5f, 0.2f, 0.5f);
      // The third bar stops at u 0.2, leaving room for a small filled triangle at the lower right.
      pen.Poly({{0.38f, 0.36f}, {0.78f, 0.36f}, {0.58f, 0.66f}});
      break;
    case Kind::kGear: {
      // Eight spokes, 45 degrees apart, run from the ring at radius 0.55 out to 0.85.
      for (int i = 0; i < 8; ++i) {
        const float a = i * std::numbers::pi_v<float> / 4;
        pen.Line(0.55f * std::cos(a), 0.55f * std::sin(a), 0.85f * std::cos(a), 0.85f * std::sin(a), 1.6f);
      }
      pen.CircleOutline(0, 0, 0.55f, 1.2f);
      pen.Dot(0, 0, 0.18f);
      break;
    }
    case Kind::kHelp:
      pen.CircleOutline(0, 0, 0.82f);
      // The arc runs from the left, over the top, to 35 degrees past the right side to form the
      // curl; two short lines make the stem and a dot sits below.
      pen.Arc(0, -0.22f, 0.26f, 180, 395);
      pen.Line(0.2f, -0.05f, 0.0f, 0.12f);
      pen.Line(0.0f, 0.12f, 0.0f, 0.22f);
      pen.Dot(0, 0.48f, 0.1f);
      break;
    case Kind::kPower:
      // The arc leaves a gap around the top, at 270 degrees, where the vertical stroke stands.
      pen.Arc(0, 0.08f, 0.68f, -55, 235);
      pen.Line(0, -0.85f, 0, -0.05f);
      break;
    case Kind::kInfo:
      pen.CircleOutline(0, 0, 0.82f);
      pen.Dot(0, -0.4f, 0.11f);
      pen.Line(0, -0.1f, 0, 0.45f, 1.1f);
      break;
    case Kind::kTrash:
      pen.Line(-0.75f, -0.55f, 0.75f, -0.55f);
      pen.Polyline({{-0.25f, -0.55f}, {-0.2f, -0.82f}, {0.2f, -0.82f}, {0.25f, -0.55f}});
      pen.Polyline({{-0.55f, -0.4f}, {-0.45f, 0.82f}, {0.45f, 0.82f}, {0.55f, -0.4f}});
      pen.Line(-0.15f, -0.2f, -0.13f, 0.55f, 0.8f);
      pen.Line(0.15f, -0.2f, 0.13f, 0.55f, 0.8f);
      break;
    case Kind::kReplay:
      // The arc leaves a gap on the left between 160 and 210 degrees, and the triangle puts the
      // arrowhead at the upper-left end.
      pen.Arc(0, 0.05f, 0.68f, -150, 160);
      pen.Poly({{-0.95f, -0.62f}, {-0.38f, -0.42f}, {-0.86f, -0.05f}});
      break;
    case Kind::kStar: {
      std::vector<std::pair<float, float>> pts;
      // Ten points 36 degrees apart alternate between radius 0.92 and 0.4, starting straight up;
      // the extra 0.08 moves the star down to balance it visually.
      for (int i = 0; i < 10; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        const float r = i % 2 == 0 ? 0.92f : 0.4f;
        pts.push_back({r * std::cos(a), 0.08f + r * std::sin(a)});
      }
      pen.Poly(pts);
      break;
    }
    case Kind::kFullscreen:
      pen.Polyline({{-0.75f, -0.25f}, {-0.75f, -0.75f}, {-0.25f, -0.75f}});
      pen.Polyline({{0.25f, -0.75f}, {0.75f, -0.75f}, {0.75f, -0.25f}});
      pen.Polyline({{0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}});
      pen.Polyline({{-0.25f, 0.75f}, {-0.75f, 0.75f}, {-0.75f, 0.25f}});
      break;
    case Kind::kExitFullscreen:
      // The same four corners as fullscreen, but each points inward toward the centre.
      pen.Polyline({{-0.75f, -0.3f}, {-0.3f, -0.3f}, {-0.3f, -0.75f}});
      pen.Polyline({{0.3f, -0.75f}, {0.3f, -0.3f}, {0.75f, -0.3f}});
      pen.Polyline({{0.75f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.75f}});
      pen.Polyline({{-0.3f, 0.75f}, {-0.3f, 0.3f}, {-0.75f, 0.3f}});
      break;
    case Kind::kPopOut:
      // The box is open at its upper right, where the diagonal and the arrowhead point out.
      pen.Polyline({{0.1f, -0.7f}, {-0.75f, -0.7f}, {-0.75f, 0.75f}, {0.7f, 0.75f}, {0.7f, -0.1f}});
      pen.Line(-0.05f, 0.1f, 0.8f, -0.75f);
      pen.Polyline({{0.35f, -0.8f}, {0.8f, -0.8f}, {0.8f, -0.35f}});
      break;
    case Kind::kFit:
      pen.Rect(-0.8f, -0.6f, 0.8f, 0.6f, 0.1f);
      pen.Polyline({{-0.45f, -0.05f}, {-0.45f, -0.3f}, {-0.2f, -0.3f}}, 0.9f);
      pen.Polyline({{0.45f, 0.05f}, {0.45f, 0.3f}, {0.2f, 0.3f}}, 0.9f);
      break;
    case Kind::kKeyboard:
      pen.Rect(-0.9f, -0.5f, 0.9f, 0.55f, 0.12f);
      // Two rows of four dots spaced 0.33 across and 0.3 down, with a space-bar line below them.
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) pen.Dot(-0.5f + col * 0.33f, -0.2f + row * 0.3f, 0.08f);
      pen.Line(-0.35f, 0.32f, 0.35f, 0.32f, 0.9f);
      break;
    case Kind::kChevronUp:
      pen.Polyline({{-0.6f, 0.3f}, {0.0f, -0.3f}, {0.6f, 0.3f}}, 1.2f);
      break;
    case Kind::kChevronDown:
      pen.Polyline({{-0.6f, -0.3f}, {0.0f, 0.3f}, {0.6f, -0.3f}}, 1.2f);
      break;
    case Kind::kChevronLeft:
      pen.Polyline({{0.3f, -0.6f}, {-0.3f, 0.0f}, {0.3f, 0.6f}}, 1.2f);
      break;
    case Kind::kChevronRight:
      pen.Polyline({{-0.3f, -0.6f}, {0.3f, 0.0f}, {-0.3f, 0.6f}}, 1.2f);
      break;
    case Kind::kHome:
      pen.Polyline({{-0.85f, -0.02f}, {0.0f, -0.8f}, {0.85f, -0.02f}});
      pen.Polyline({{-0.58f, -0.2f}, {-0.58f, 0.78f}, {0.58f, 0.78f}, {0.58f, -0.2f}});
      pen.FillRect(-0.18f, 0.28f, 0.18f, 0.8f, 0.04f);
      break;
    case Kind::kHeadset:
      // The 180 to 360 degree arc is the top half, forming the headband over the two filled ear
      // cups.
      pen.Arc(0, 0.05f, 0.7f, 180, 360);
      pen.FillRect(-0.9f, 0.0f, -0.5f, 0.6f, 0.12f);
      pen.FillRect(0.5f, 0.0f, 0.9f, 0.6f, 0.12f);
      pen.Polyline({{0.7f, 0.6f}, {0.6f, 0.85f}, {0.1f, 0.85f}}, 0.8f);
      break;
    case Kind::kCoin:
      pen.CircleOutline(0, 0, 0.82f);
      pen.Polyline({{-0.35f, -0.45f}, {0.0f, -0.05f}, {0.35f, -0.45f}}, 0.9f);
      pen.Line(0, -0.05f, 0, 0.52f, 0.9f);
      pen.Line(-0.3f, 0.08f, 0.3f, 0.08f, 0.8f);
      pen.Line(-0.3f, 0.3f, 0.3f, 0.3f, 0.8f);
      break;
    case Kind::kBroom:
      pen.Line(0.75f, -0.85f, 0.05f, 0.0f, 1.1f);
      pen.Poly({{-0.2f, -0.2f}, {0.35f, 0.2f}, {0.0f, 0.9f}, {-0.85f, 0.55f}});
      break;
    case Kind::kFlame:
      pen.Poly({{0.0f, -0.95f}, {0.35f, -0.45f}, {0.62f, -0.05f}, {0.65f, 0.35f}, {0.45f, 0.72f}, {0.0f, 0.92f},
                {-0.45f, 0.72f}, {-0.65f, 0.35f}, {-0.55f, -0.05f}, {-0.3f, 0.15f}, {-0.2f, -0.35f}});
      break;
    case Kind::kGlobe:
      pen.CircleOutline(0, 0, 0.82f);
      pen.Line(-0.82f, 0, 0.82f, 0, 0.8f);
      pen.Arc(0, 0, 0.82f, -90, 90, 0.001f);
      // An ellipse outline with semi-axes of 0.38 and 0.82 glyph units. The distance is
      // approximated as the normalised radius minus 1, scaled by the narrow semi-axis, and is
      // ringed at 0.4 stroke on each side.
      pen.canvas.Fill(Ring([&](float x, float y) {
        const float u = (x - pen.cx) / (0.38f * pen.half), v = (y - pen.cy) / (0.82f * pen.half);
        return (std::sqrt(u * u + v * v) - 1) * 0.38f * pen.half;
      }, pen.stroke * 0.4f), pen.paint);
      break;
    case Kind::kBolt:
      pen.Poly({{0.2f, -0.95f}, {-0.6f, 0.15f}, {-0.05f, 0.15f}, {-0.2f, 0.95f}, {0.6f, -0.2f}, {0.05f, -0.2f}});
      break;
    case Kind::kDiamond:
      pen.Poly({{-0.85f, -0.3f}, {-0.45f, -0.8f}, {0.45f, -0.8f}, {0.85f, -0.3f}, {0.0f, 0.85f}});
      break;
    case Kind::kGamepad:
      // The rounded body has the d-pad (two crossed bars) and two round buttons cut out of it as
      // holes, so the ground shows through them.
      pen.canvas.Fill(Subtract(RoundBox({pen.X(-0.95f), pen.Y(-0.5f), pen.X(0.95f), pen.Y(0.6f)}, 0.45f * pen.half),
                               Union(Union(RoundBox({pen.X(-0.66f), pen.Y(-0.07f), pen.X(-0.2f), pen.Y(0.07f)}, 0.03f * pen.half),
                                           RoundBox({pen.X(-0.5f), pen.Y(-0.23f), pen.X(-0.36f), pen.Y(0.23f)}, 0.03f * pen.half)),
                                     Union(Circle(pen.X(0.38f), pen.Y(-0.1f), 0.1f * pen.half),
                                           Circle(pen.X(0.6f), pen.Y(0.12f), 0.1f * pen.half)))),
                      pen.paint);
      break;
    case Kind::kSearch:
      // The lens sits up and to the left so that the heavier handle, at weight 1.4, fits toward
      // the lower right.
      pen.CircleOutline(-0.15f, -0.15f, 0.52f, 1.1f);
      pen.Line(0.25f, 0.25f, 0.75f, 0.75f, 1.4f);
      break;
    case Kind::kPlus:
      pen.Line(-0.6f, 0, 0.6f, 0, 1.2f);
      pen.Line(0, -0.6f, 0, 0.6f, 1.2f);
      break;
    case Kind::kToolbar:
      pen.Rect(-0.8f, -0.7f, 0.8f, 0.7f, 0.12f);
      // The on form fills the lower band of the frame; the off form below only draws a thin line
      // there.
      pen.FillRect(-0.8f, 0.25f, 0.8f, 0.7f, 0.1f);
      break;
    case Kind::kToolbarOff:
      pen.Rect(-0.8f, -0.7f, 0.8f, 0.7f, 0.12f);
      pen.Line(-0.8f, 0.3f, 0.8f, 0.3f, 0.8f);
      break;
    case Kind::kHideDown:
      // A downward chevron over a baseline.
      pen.Polyline({{-0.6f, -0.45f}, {0.0f, 0.1f}, {0.6f, -0.45f}}, 1.2f);
      pen.Line(-0.6f, 0.55f, 0.6f, 0.55f, 1.2f);
      break;
  }
}

}  // namespace skin::glyph
