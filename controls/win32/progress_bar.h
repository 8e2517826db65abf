#pragma once
// ProgressBar: a rounded bar painted from two-colour gradients in one of ten
// themes, horizontal or vertical, with an optional text (value, percentage
// or caption) drawn with one of five effects. It raises no events.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/core/progress_bar_model.h"
#include "controls/win32/control_window.h"

namespace ctl {

class ProgressBar : public ControlWindow {
 public:
  // A child of `parent`. With `props` the control is read back from stored
  // values (`hostName` is then its caption unless one is stored); without,
  // it is a new control. The text font is the parent's until one is set.
  static std::unique_ptr<ProgressBar> Create(HWND parent, int x, int y, int w, int h,
                                             const PropertyBag* props = nullptr,
                                             const std::u16string& hostName = u"ProgressBar1");
  ~ProgressBar() override;

  HWND hWnd() const { return Handle(); }
  const ProgressBarProps& Props() const { return model_.Props(); }

  std::int32_t Value() const { return Props().value; }
  void SetValue(std::int32_t v);
  std::int32_t Max() const { return Props().max; }
  void SetMax(std::int32_t v);
  std::int32_t Min() const { return Props().min; }
  void SetMin(std::int32_t v);
  std::int32_t RoundedValue() const { return Props().roundedValue; }
  void SetRoundedValue(std::int32_t v);
  bool Enabled() const { return Props().enabled; }
  void SetEnabled(bool v);
  std::int32_t Theme() const { return Props().theme; }
  void SetTheme(std::int32_t v);
  std::int32_t TextStyle() const { return Props().textStyle; }
  void SetTextStyle(std::int32_t v);
  std::int32_t Orientations() const { return Props().orientations; }
  void SetOrientations(std::int32_t v);
  std::int32_t TextAlignment() const { return Props().textAlignment; }
  void SetTextAlignment(std::int32_t v);
  const std::u16string& Text() const { return Props().text; }
  void SetText(const std::u16string& v);
  COLORREF TextEffectColor() const { return Props().textEffectColor; }
  void SetTextEffectColor(COLORREF v);
  std::int32_t TextEffect() const { return Props().textEffect; }
  void SetTextEffect(std::int32_t v);
  COLORREF TextForeColor() const { return Props().textForeColor; }
  void SetTextForeColor(COLORREF v);
  // The text font (not owned); null = the parent's font.
  HFONT TextFont() const { return font_; }
  void SetTextFont(HFONT font);
  COLORREF PBSCustomeColor1() const { return Props().custom1; }
  void SetPBSCustomeColor1(COLORREF v);
  COLORREF PBSCustomeColor2() const { return Props().custom2; }
  void SetPBSCustomeColor2(COLORREF v);

  // A bilinear blend of four corner colours written as a 24-bit DIB; nothing
  // for a width or height below 1.
  static void DrawGradientFourColour(HDC dc, int left, int top, int width, int height, COLORREF topLeft,
                                     COLORREF topRight, COLORREF bottomLeft, COLORREF bottomRight);
  // One GradientFill rectangle from (left, top) in `start` to the right and
  // bottom edges in `end`; direction 0 left to right, 1 top to bottom.
  static void GradientTwoColour(HDC dc, int direction, COLORREF start, COLORREF end, int left, int top, int right,
                                int bottom);

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;
  // Paints done so far (tests: an idle control does not repaint itself).
  int PaintCount() const { return paints_; }

 private:
  ProgressBar() = default;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // After every change: the region, then a repaint.
  void Repaint();
  void Paint(HDC dc, int w, int h);
  HFONT ShownFont() const;

  ProgressBarModel model_;
  std::u16string hostName_;
  HFONT font_ = nullptr;
  HFONT ownFont_ = nullptr;  // made from the stored font
  int regionW_ = -1, regionH_ = -1, regionR_ = -1;
  int paints_ = 0;
};

}  // namespace ctl
