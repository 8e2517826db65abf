/*
 * Implements the premultiplied float painter. Colour helpers and Paint factories build closures
 * that return straight-alpha colours; Shape factories build signed-distance closures, negative
 * inside, and Ring, Union and Subtract nest those closures so a composite shape is evaluated point
 * by point. Canvas keeps four floats per pixel: Fill, FillRect, DrawMask and Draw blend
 * source-over at pixel centres, Erase scales pixels down, and ToImage, Flatten and KeyedOver turn
 * the floats into an 8-bit Image only at the end. Text arrives as a coverage mask from RenderText
 * and is drawn through DrawMask.
 */
#include "tools/skin/paint/canvas.h"

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Rounds rather than truncates after clamping: 0.5 gives 127.5, which lround takes to 128; values
// outside 0..1 saturate at 0 or 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// Splits 0xRRGGBB into three bytes scaled to 0..1; 0xFF8000 gives r 1, g 128/255 (about 0.502), b
// 0.
Colour Hex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// t is clamped, so a gradient sampled before its start or past its end keeps the end colour
// instead of overshooting; alpha is mixed straight, not premultiplied.
Colour Mix(const Colour& a, const Colour& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour WithAlpha(const Colour& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Paint Solid(const Colour& c) {
  return [c](float, float) { return c; };
}

Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom) {
  // The 1e-3 floor avoids a division by zero when y0 equals y1; points past y0 then take the
  // bottom colour at once.
  return [=](float, float y) { return Mix(top, bottom, (y - y0) / std::max(1e-3f, y1 - y0)); };
}

Paint HorizontalGradient(float x0, const Colour& left, float x1, const Colour& right) {
  return [=](float x, float) { return Mix(left, right, (x - x0) / std::max(1e-3f, x1 - x0)); };
}

Shape RoundBox(Box box, float radius) { return RoundBox(box, radius, radius, radius, radius); }

// Works in box-centred coordinates, picks one radius by quadrant, then measures against a box
// shrunk by that radius. Box 0..10 square, radius 2, point (5, 5): px = py = 0 picks rBottomRight,
// qx = qy = -3, outside = 0, result -3 - 2 = -5, five pixels inside the edge.
Shape RoundBox(Box box, float rTopLeft, float rTopRight, float rBottomRight, float rBottomLeft) {
  const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  const float hx = (box.x1 - box.x0) / 2, hy = (box.y1 - box.y0) / 2;
  return [=](float x, float y) {
    const float px = x - cx, py = y - cy;
    const float r = px < 0 ? (py < 0 ? rTopLeft : rBottomLeft) : (py < 0 ? rTopRight : rBottomRight);
    const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    // Beyond both shrunk edges this is the distance to the corner arc, beyond one it is the
    // distance past that straight edge; the min term below supplies the negative depth inside.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

Shape Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape Capsule(float x0, float y0, float x1, float y1, float halfWidth) {
  return [=](float x, float y) {
    const float ex = x1 - x0, ey = y1 - y0, wx = x - x0, wy = y - y0;
    const float len2 = ex * ex + ey * ey;
    // Projects the point onto the segment and clamps to its ends, which gives the round caps; a
    // zero-length segment uses t = 0 and becomes a circle of radius halfWidth at (x0, y0).
    const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - ex * t, wy - ey * t) - halfWidth;
  };
}

Shape Polygon(std::vector<std::pair<float, float>> points) {
  return [points = std::move(points)](float x, float y) {
    const std::size_t n = points.size();
    // Keeps the smallest squared distance to any edge, and flips the sign at each edge a
    // horizontal ray from the point crosses, so an odd count (inside) gives a negative result.
    // With no points the loop never runs and the result is 1e15, outside everywhere.
    float best = 1e30f;
    float sign = 1;
    // j trails i by one and starts at the last point, so the closing edge from the last point back
    // to the first is included.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
      // The 1e-9 floor keeps a repeated point, a zero-length edge, from dividing by zero.
      const float t = std::clamp((wx * ex + wy * ey) / std::max(1e-9f, ex * ex + ey * ey), 0.0f, 1.0f);
      const float bx = wx - ex * t, by = wy - ey * t;
      best = std::min(best, bx * bx + by * by);
      const bool c1 = y >= yi, c2 = y < yj, c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
  };
}

// Distance to the edge regardless of side, minus halfWidth: a band 2 x halfWidth wide centred on
// the inner shape's outline.
Shape Ring(Shape inner, float halfWidth) {
  return [inner = std::move(inner), halfWidth](float x, float y) { return std::fabs(inner(x, y)) - halfWidth; };
}

// The smaller distance is negative wherever either shape is, so the result is inside both areas.
Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// Negating b turns its inside into outside, so the result is inside a only where b is not.
Shape Subtract(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// All four channels start at zero, fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Replaces rather than blends, storing the colour premultiplied by its alpha.
void Canvas::Clear(const Colour& c) {
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r * c.a;
    px_[i + 1] = c.g * c.a;
    px_[i + 2] = c.b * c.a;
    px_[i + 3] = c.a;
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
  // softness divides the distance below; the 0.01 floor keeps it from being zero or negative.
  softness = std::max(softness, 0.01f);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      // Coverage ramps linearly across softness pixels centred on the edge: at softness 1 a centre
      // 0.5 inside gets 1, one on the edge 0.5, one 0.5 outside 0; at softness 4 the ramp runs
      // from 2 inside to 2 outside.
      const float coverage = Clamp01(0.5f - shape(cx, cy) / softness);
      // Pixels with no coverage are left untouched and paint is never called for them.
      if (coverage <= 0) continue;
      const Colour c = paint(cx, cy);
      const float a = c.a * coverage;
      float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      // Source-over in premultiplied form: straight paint colour times the effective alpha, plus
      // the destination scaled by 1 - a.
      p[0] = c.r * a + p[0] * (1 - a);
      p[1] = c.g * a + p[1] * (1 - a);
      p[2] = c.b * a + p[2] * (1 - a);
      p[3] = a + p[3] * (1 - a);
    }
  }
}

void Canvas::Erase(const Shape& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Uses Fill's crisp one-pixel ramp; scaling all four premultiplied channels by keep cuts a
      // proportional hole without shifting the colour that remains.
      const float keep = 1 - Clamp01(0.5f - shape(x + 0.5f, y + 0.5f));
      float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      for (int k = 0; k < 4; ++k) p[k] *= keep;
    }
  }
}

void Canvas::FillRect(Box box, const Paint& paint) {
  // Coordinates are truncated toward zero and clipped to the canvas, with x1 and y1 exclusive: box
  // x 2.7 to 5.2 fills columns 2, 3 and 4.
  const int x0 = std::max(0, static_cast<int>(box.x0)), y0 = std::max(0, static_cast<int>(box.y0));
  const int x1 = std::min(width_, static_cast<int>(box.x1)), y1 = std::min(height_, static_cast<int>(box.y1));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Colour c = paint(x + 0.5f, y + 0.5f);
      float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      // Paint alpha is used as it is, with no coverage factor, since each pixel is either wholly
      // in or out.
      p[0] = c.r * c.a + p[0] * (1 - c.a);
      p[1] = c.g * c.a + p[1] * (1 - c.a);
      p[2] = c.b * c.a + p[2] * (1 - c.a);
      p[3] = c.a + p[3] * (1 - c.a);
    }
  }
}

void Canvas::Draw(const Canvas& other, int ox, int oy, float opacity) {
  for (int y = 0; y < other.height_; ++y) {
    const int ty = y + oy;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < other.width_; ++x) {
      const int tx = x + ox;
      if (tx < 0 || tx >= width_) continue;
      const float* s = &other.px_[(static_cast<std::size_t>(y) * other.width_ + x) * 4];
      float* p = &px_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
      // Source pixels are already premultiplied, so their colour is only scaled by opacity, and
      // the destination keeps 1 - alpha x opacity of itself. Pixels that fall outside this canvas
      // are skipped.
      const float a = s[3] * opacity;
      for (int k = 0; k < 3; ++k) p[k] = s[k] * opacity + p[k] * (1 - a);
      p[3] = a + p[3] * (1 - a);
    }
  }
}

void Canvas::DrawMask(const std::vector<float>& mask, int maskW, int maskH, int ox, int oy, const Paint& paint) {
  for (int y = 0; y < maskH; ++y) {
    const int ty = y + oy;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < maskW; ++x) {
      const int tx = x + ox;
      const float coverage = mask[static_cast<std::size_t>(y) * maskW + x];
      if (tx < 0 || tx >= width_ || coverage <= 0) continue;
      // Paint is sampled at canvas coordinates rather than mask coordinates, so a gradient set up
      // for the canvas runs unbroken across text; mask must hold maskW x maskH values row by row.
      const Colour c = paint(tx + 0.5f, ty + 0.5f);
      const float a = c.a * coverage;
      float* p = &px_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
      p[0] = c.r * a + p[0] * (1 - a);
      p[1] = c.g * a + p[1] * (1 - a);
      p[2] = c.b * a + p[2] * (1 - a);
      p[3] = a + p[3] * (1 - a);
    }
  }
}

Image Canvas::ToImage() const {
  Image image(width_, height_);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const float* p = &px_[i * 4];
    const float a = p[3];
    // A pixel with zero alpha keeps the Image default of all zero; others are divided by alpha to
    // give straight colour, so premultiplied (0.25, 0, 0, 0.5) becomes red 128, alpha 128.
    if (a <= 0) continue;
    image.pixels[i] = {ToByte(p[0] / a), ToByte(p[1] / a), ToByte(p[2] / a), ToByte(a)};
  }
  return image;
}

Image Canvas::Flatten(const Colour& background) const {
  Image image(width_, height_);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const float* p = &px_[i * 4];
    // Composes the premultiplied pixel over the background as if the background were opaque; its
    // alpha field is never read, and every output pixel gets alpha 255.
    const float rest = 1 - p[3];
    image.pixels[i] = {ToByte(p[0] + background.r * rest), ToByte(p[1] + background.g * rest),
                       ToByte(p[2] + background.b * rest), 255};
  }
  return image;
}

Image Canvas::KeyedOver(const Colour& background, Rgba key, float threshold) const {
  Image image = Flatten(background);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Tests the canvas alpha before flattening, so at threshold 0.5 a pixel less than half covered
    // becomes the key. With key (255, 0, 255), a painted pixel that flattens to those same bytes
    // becomes (255, 1, 255), one green step away.
    if (px_[i * 4 + 3] < threshold) {
      image.pixels[i] = key;
    } else if (image.pixels[i] == key) {
      image.pixels[i].g = 1;  // a painted pixel must never read as the key
    }
  }
  return image;
}

void DrawTextCentred(Canvas& canvas, const std::string& utf8, float pointSize, bool bold, Box box, const Paint& paint) {
  const TextMask mask = RenderText(utf8, pointSize, bold);
  // Centres the trimmed mask: in box x 10 to 110 a 40-wide mask starts at (10 + 110 - 40) / 2 =
  // 40; rounding can leave it half a pixel off centre, and a mask wider than the box spills over,
  // clipped only by the canvas.
  const int x = static_cast<int>(std::lround((box.x0 + box.x1 - mask.width) / 2));
  const int y = static_cast<int>(std::lround((box.y0 + box.y1 - mask.height) / 2));
  canvas.DrawMask(mask.coverage, mask.width, mask.height, x, y, paint);
}

void DrawTextAt(Canvas& canvas, const std::string& utf8, float pointSize, bool bold, int x, int y, const Paint& paint) {
  // (x, y) places the mask's top-left, so where the letters sit depends on how the renderer
  // trimmed the text.
  const TextMask mask = RenderText(utf8, pointSize, bold);
  canvas.DrawMask(mask.coverage, mask.width, mask.height, x, y, paint);
}

}  // namespace skin
