/*
 * Implements a progress bar window whose properties live in model_. Each setter, and
 * ReadProperties, updates the model and then calls Repaint. Repaint reshapes the rounded window
 * region only when its shape changes, then forces a synchronous paint. WM_PAINT draws off screen
 * through Paint: a white fill, the model's gradient bands, a rounded outline and the text passes.
 * The drawn font is font_ if set, else the parent's font, else the default GUI font. Only
 * ownFont_, made from the persisted description, is deleted by the bar.
 */
#include "controls/win32/progress_bar.h"

#include <cwchar>
#include <vector>

namespace ctl {
namespace {

constexpr wchar_t kClassName[] = L"ZuvoProgressBar";

// The stored font made again; what the description leaves at 0 comes from
// the default GUI font.
HFONT FontFromSpec(const FontSpec& wanted) {
  // An empty face, or one too long for the face field with its terminator, makes no font. font_
  // then stays null and ShownFont falls back.
  if (wanted.face.empty() || wanted.face.size() >= LF_FACESIZE) return nullptr;
  LOGFONTW lf{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  // lf is zero-filled and at most LF_FACESIZE - 1 characters are copied, so the face field stays
  // terminated.
  std::wcsncpy(lf.lfFaceName, Wide(wanted.face).c_str(), LF_FACESIZE - 1);
  if (wanted.height != 0) {
    lf.lfHeight = wanted.height;
    // The width is reset so the font mapper chooses one that fits the new height.
    lf.lfWidth = 0;
  }
  if (wanted.weight != 0) lf.lfWeight = wanted.weight;
  // Italic, underline, strikeout and charset always come from the stored description, never from
  // the default font.
  lf.lfItalic = wanted.italic ? TRUE : FALSE;
  lf.lfUnderline = wanted.underline ? TRUE : FALSE;
  lf.lfStrikeOut = wanted.strikethrough ? TRUE : FALSE;
  lf.lfCharSet = static_cast<BYTE>(wanted.charset);
  return ::CreateFontIndirectW(&lf);
}

FontSpec SpecOfFont(HFONT font) {
  FontSpec kept;
  LOGFONTW lf{};
  // A null or unreadable font yields a default FontSpec, and FontFromSpec turns that back into no
  // font.
  if (font == nullptr || !::GetObjectW(font, sizeof(lf), &lf)) return kept;
  // The face field is wchar_t, which is 16 bits on Windows and so matches char16_t.
  kept.face.assign(reinterpret_cast<const char16_t*>(lf.lfFaceName));
  kept.height = lf.lfHeight;
  kept.weight = lf.lfWeight;
  kept.italic = lf.lfItalic != 0;
  kept.underline = lf.lfUnderline != 0;
  kept.strikethrough = lf.lfStrikeOut != 0;
  kept.charset = lf.lfCharSet;
  return kept;
}

}  // namespace

std::unique_ptr<ProgressBar> ProgressBar::Create(HWND parent, int x, int y, int w, int h, const PropertyBag* props,
                                                 const std::u16string& hostName) {
  std::unique_ptr<ProgressBar> bar(new ProgressBar());
  // Set first because ReadProperties below passes it to the model.
  bar->hostName_ = hostName;
  // If the window cannot be made, the unique_ptr destroys the half-made bar.
  if (!bar->CreateControl(kClassName, parent, x, y, w, h)) return nullptr;
  if (props != nullptr) bar->ReadProperties(*props);
  // Repaints even without properties, so the first region and paint happen.
  bar->Repaint();
  return bar;
}

ProgressBar::~ProgressBar() {
  if (ownFont_ != nullptr) ::DeleteObject(ownFont_);
}

void ProgressBar::ReadProperties(const PropertyBag& bag) {
  model_.Read(bag, hostName_);
  // A null result clears font_ as well, so drawing falls back to the parent's or default font.
  HFONT made = FontFromSpec(model_.Props().textFont);
  if (ownFont_ != nullptr) ::DeleteObject(ownFont_);
  ownFont_ = made;
  font_ = made;
  Repaint();
}

void ProgressBar::WriteProperties(PropertyBag& bag) const { model_.Write(bag, hostName_); }

// Each generated setter leaves all checking to the model call and always repaints.
#define ZUVO_PB_SETTER(Name, Type, call) \
  void ProgressBar::Set##Name(Type v) {  \
    model_.call(v);                      \
    Repaint();                           \
  }
ZUVO_PB_SETTER(Value, std::int32_t, SetValue)
ZUVO_PB_SETTER(Max, std::int32_t, SetMax)
ZUVO_PB_SETTER(Min, std::int32_t, SetMin)
ZUVO_PB_SETTER(RoundedValue, std::int32_t, SetRoundedValue)
ZUVO_PB_SETTER(Enabled, bool, SetEnabled)
ZUVO_PB_SETTER(Theme, std::int32_t, SetTheme)
ZUVO_PB_SETTER(TextStyle, std::int32_t, SetTextStyle)
ZUVO_PB_SETTER(Orientations, std::int32_t, SetOrientations)
ZUVO_PB_SETTER(TextAlignment, std::int32_t, SetTextAlignment)
ZUVO_PB_SETTER(Text, const std::u16string&, SetText)
ZUVO_PB_SETTER(TextEffectColor, COLORREF, SetTextEffectColor)
ZUVO_PB_SETTER(TextEffect, std::int32_t, SetTextEffect)
ZUVO_PB_SETTER(TextForeColor, COLORREF, SetTextForeColor)
ZUVO_PB_SETTER(PBSCustomeColor1, COLORREF, SetCustomColor1)
ZUVO_PB_SETTER(PBSCustomeColor2, COLORREF, SetCustomColor2)
#undef ZUVO_PB_SETTER

void ProgressBar::SetTextFont(HFONT font) {
  // Only a font the bar made is deleted. Passing that same font back keeps it owned; any other
  // font stays the caller's.
  if (ownFont_ != nullptr && ownFont_ != font) {
    ::DeleteObject(ownFont_);
    ownFont_ = nullptr;
  }
  font_ = font;
  // The description is stored in the model, so WriteProperties persists it and ReadProperties can
  // rebuild it.
  model_.SetTextFont(SpecOfFont(font));
  Repaint();
}

HFONT ProgressBar::ShownFont() const {
  if (font_ != nullptr) return font_;
  HWND parent = ::GetParent(Handle());
  auto parentFont = reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0));
  return parentFont != nullptr ? parentFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void ProgressBar::Repaint() {
  HWND hwnd = Handle();
  // Setters may run before the window exists; then there is nothing to shape or paint.
  if (hwnd == nullptr) return;
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  const int r = model_.Props().roundedValue;
  // The region only when its shape changes: setting it repaints, and doing
  // so on every paint would never let the window idle.
  if (rc.right != regionW_ || rc.bottom != regionH_ || r != regionR_) {
    regionW_ = rc.right;
    regionH_ = rc.bottom;
    regionR_ = r;
    ::SetWindowRgn(hwnd, ::CreateRoundRectRgn(0, 0, rc.right, rc.bottom, r, r), FALSE);
  }
  ::InvalidateRect(hwnd, nullptr, FALSE);
  ::UpdateWindow(hwnd);
}

void ProgressBar::GradientTwoColour(HDC dc, int direction, COLORREF start, COLORREF end, int left, int top,
                                    int right, int bottom) {
  if (right <= left || bottom <= top) return;
  TRIVERTEX v[2] = {};
  // COLOR16 channels are 16-bit, so each 8-bit channel is shifted into the high byte: 0xFF becomes
  // 0xFF00.
  v[0] = {left, top, static_cast<COLOR16>(GetRValue(start) << 8), static_cast<COLOR16>(GetGValue(start) << 8),
          static_cast<COLOR16>(GetBValue(start) << 8), 0};
  v[1] = {right, bottom, static_cast<COLOR16>(GetRValue(end) << 8), static_cast<COLOR16>(GetGValue(end) << 8),
          static_cast<COLOR16>(GetBValue(end) << 8), 0};
  // One rectangle spans vertex 0 to vertex 1. Direction 0 is horizontal and any other value
  // vertical.
  GRADIENT_RECT g{0, 1};
  ::GradientFill(dc, v, 2, &g, 1, direction == 0 ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void ProgressBar::DrawGradientFourColour(HDC dc, int left, int top, int width, int height, COLORREF topLeft,
                                         COLORREF topRight, COLORREF bottomLeft, COLORREF bottomRight) {
  const std::vector<std::uint8_t> px = FourColourPixels(width, height, topLeft, topRight, bottomLeft, bottomRight);
  // An empty pixel buffer means there is nothing to draw.
  if (px.empty()) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  ::SetDIBitsToDevice(dc, left, top, width, height, 0, 0, 0, height, px.data(), &bi, DIB_RGB_COLORS);
}

void ProgressBar::Paint(HDC dc, int w, int h) {
  const Palette palette = model_.PaintPalette();
  const RECT all{0, 0, w, h};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  for (const GradientBand& b : model_.Bands(w, h, palette))
    GradientTwoColour(dc, b.direction, b.from, b.to, b.left, b.top, b.right, b.bottom);

  const int r = model_.Props().roundedValue;
  HPEN pen = ::CreatePen(PS_SOLID, 1, palette[16]);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  // The outline ends where the round region does: its right and bottom
  // edges lie one pixel inside (0, 0, W, H).
  ::RoundRect(dc, 0, 0, w - 1, h - 1, r, r);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);

  const std::u16string text = model_.DisplayText();
  // Without shown text, painting ends after the outline.
  if (!model_.HasText() || text.empty()) return;
  const std::vector<TextPass> passes = model_.TextPasses();
  if (passes.empty()) return;
  HGDIOBJ oldFont = ::SelectObject(dc, ShownFont());
  const std::wstring wide = Wide(text);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  int x = 0, y = 0;
  // Writes the text origin into x and y from the bar size and the measured text size.
  model_.TextPlace(w, h, size.cx, size.cy, x, y);
  ::SetBkMode(dc, TRANSPARENT);
  // Passes are drawn in list order, so later ones land on top, each shifted by its own offset.
  for (const TextPass& p : passes) {
    ::SetTextColor(dc, p.colour);
    ::TextOutW(dc, x + p.dx, y + p.dy, wide.c_str(), static_cast<int>(wide.size()));
  }
  ::SelectObject(dc, oldFont);
}

LRESULT ProgressBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      // The background is not erased, since WM_PAINT covers the whole client area.
      return 1;
    case WM_SIZE:
      Repaint();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(Handle(), &ps);
      RECT rc{};
      ::GetClientRect(Handle(), &rc);
      // Drawn off screen first so a fast-moving bar does not flicker.
      HDC mem = ::CreateCompatibleDC(dc);
      // With a zero-size client area no bitmap is made and drawing is skipped, but BeginPaint and
      // EndPaint still validate the window.
      HBITMAP bmp = rc.right > 0 && rc.bottom > 0 ? ::CreateCompatibleBitmap(dc, rc.right, rc.bottom) : nullptr;
      if (mem != nullptr && bmp != nullptr) {
        HGDIOBJ old = ::SelectObject(mem, bmp);
        Paint(mem, rc.right, rc.bottom);
        ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
      }
      if (bmp != nullptr) ::DeleteObject(bmp);
      if (mem != nullptr) ::DeleteDC(mem);
      ::EndPaint(Handle(), &ps);
      // Counts every handled WM_PAINT, including those where drawing was skipped.
      ++paints_;
      return 0;
    }
    default:
      return Default(msg, wParam, lParam);
  }
}

}  // namespace ctl
