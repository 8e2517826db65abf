// A small anti-aliased painter for the skin art. Pixels are premultiplied
// floats; shapes are signed-distance functions, so every edge gets exact
// one-pixel coverage (or a soft falloff for shadows and glows).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/skin/codec/image.h"

namespace skin {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;  // straight alpha, 0..1
};

// 0xRRGGBB with an optional alpha 0..1.
Colour Hex(unsigned rgb, float alpha = 1.0f);
Colour Mix(const Colour& a, const Colour& b, float t);
Colour WithAlpha(const Colour& c, float alpha);

// The colour of a shape at a point (solid colours and gradients).
using Paint = std::function<Colour(float x, float y)>;
Paint Solid(const Colour& c);
Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom);
Paint HorizontalGradient(float x0, const Colour& left, float x1, const Colour& right);

// Signed distance from a point to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;
struct Box {
  float x0, y0, x1, y1;
};
// Corner radii: top-left, top-right, bottom-right, bottom-left.
Shape RoundBox(Box box, float radius);
Shape RoundBox(Box box, float rTopLeft, float rTopRight, float rBottomRight, float rBottomLeft);
Shape Circle(float cx, float cy, float radius);
Shape Capsule(float x0, float y0, float x1, float y1, float halfWidth);  // a thick line with round ends
Shape Polygon(std::vector<std::pair<float, float>> points);               // any simple polygon
Shape Ring(Shape inner, float halfWidth);                                 // the outline of a shape
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(const Colour& c);
  // Source-over of `paint` through the shape's coverage. softness widens the
  // edge (1 = crisp anti-aliasing, more = blur for shadows).
  void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
  void FillRect(Box box, const Paint& paint);  // pixel-aligned, no edge
  // Clears what lies under the shape (by its coverage): cuts holes.
  void Erase(const Shape& shape);
  // Draws another canvas at (x, y), optionally with an opacity.
  void Draw(const Canvas& other, int x, int y, float opacity = 1.0f);
  // Text through a coverage mask (see TextMask); (x, y) is the mask's top-left.
  void DrawMask(const std::vector<float>& mask, int maskW, int maskH, int x, int y, const Paint& paint);

  Image ToImage() const;
  // Opaque copy over a background colour.
  Image Flatten(const Colour& background) const;
  // Pixels with coverage below `threshold` become `key` (a colour-keyed BMP),
  // the others are composed over `background` first.
  Image KeyedOver(const Colour& background, Rgba key, float threshold = 0.5f) const;

  const std::vector<float>& data() const { return px_; }

 private:
  int width_, height_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

// Coverage mask of a text line rendered at build time with ImageMagick and
// the WenQuanYi Zen Hei font (CJK). Throws when the renderer fails.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<float> coverage;
};
TextMask RenderText(const std::string& utf8, float pointSize, bool bold);

// Draws text centred in a box.
void DrawTextCentred(Canvas& canvas, const std::string& utf8, float pointSize, bool bold, Box box, const Paint& paint);
void DrawTextAt(Canvas& canvas, const std::string& utf8, float pointSize, bool bold, int x, int y, const Paint& paint);

}  // namespace skin
