/*
 * Implements an image button whose faces come from one bitmap cut into equal slices, with an
 * optional caption drawn on top. Mouse, key, focus and timer messages go to the state machine
 * machine_, which tracks the state and asks for painting. Paint then builds the slice for that
 * state and the caption in an off-screen face bitmap and copies it to the window, while WM_PAINT
 * only copies that face. Properties live in props_ and are mirrored into the machine and into the
 * window's own device context, which CS_OWNDC keeps with its font, colour and draw mode between
 * paints. The button owns and deletes its fonts, slices, back picture and face bitmap.
 */
#include "controls/win32/ibutton.h"

#include <windowsx.h>

#include <cwchar>

#include "controls/core/rounding.h"
#include "controls/win32/build_variant.h"
#include "controls/win32/mouse_event_args.h"

namespace ctl {
namespace {

constexpr wchar_t kClassName[] = L"ZuvoImageButton";
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 50;
constexpr COLORREF kMaskColor = RGB(255, 0, 255);  // see-through on a transparent button

// Accepts only the raster operation codes from R2_BLACK to R2_WHITE.
bool IsDrawMode(std::int32_t mode) { return mode >= R2_BLACK && mode <= R2_WHITE; }

// Bit 1 is Shift, bit 2 Ctrl, bit 4 Alt; GetKeyState is negative while a key is down.
std::int16_t KeyShift() {
  std::int16_t s = 0;
  if (::GetKeyState(VK_SHIFT) < 0) s |= 1;
  if (::GetKeyState(VK_CONTROL) < 0) s |= 2;
  if (::GetKeyState(VK_MENU) < 0) s |= 4;
  return s;
}

// The outline of the opaque pixels (everything but the mask colour).
HRGN RegionOf(HDC dc, int w, int h) {
  // Built row by row from runs of non-mask pixels, each run a rectangle one pixel high joined into
  // the region. For example, a row whose pixels 2 to 4 are opaque adds (2, y, 5, y + 1). This
  // costs one GetPixel per pixel.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  for (int y = 0; y < h; ++y) {
    int x = 0;
    while (x < w) {
      while (x < w && ::GetPixel(dc, x, y) == kMaskColor) ++x;
      const int start = x;
      while (x < w && ::GetPixel(dc, x, y) != kMaskColor) ++x;
      if (x > start) {
        HRGN run = ::CreateRectRgn(start, y, x, y + 1);
        ::CombineRgn(region, region, run, RGN_OR);
        ::DeleteObject(run);
      }
    }
  }
  return region;
}

}  // namespace

std::unique_ptr<iButton> iButton::Create(HWND parent, int x, int y, int w, int h, const PropertyBag* props) {
  std::unique_ptr<iButton> button(new iButton());
  // CS_OWNDC: the surface keeps its font and drawing mode between paints.
  if (!button->CreateControl(kClassName, parent, x, y, w, h, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, CS_OWNDC)) {
    // On failure the new object is destroyed and null is returned.
    return nullptr;
  }
  // Kept for the window's lifetime; with CS_OWNDC every GetDC returns this same DC.
  button->surface_ = ::GetDC(button->Handle());
  // Defaults reach the surface before the properties are read, and the slices are built last so
  // they use the style and picture that were read.
  button->ApplySurface(button->surface_);
  if (props != nullptr) button->ReadProperties(*props);
  button->BuildSlices();
  return button;
}

iButton::~iButton() {
  // Our font must not stay selected in the surface once it is deleted.
  if (surface_ != nullptr) ::SelectObject(surface_, ::GetStockObject(DEFAULT_GUI_FONT));
  for (HBITMAP slice : slices_) ::DeleteObject(slice);
  if (picture_ != nullptr) ::DeleteObject(picture_);
  if (face_ != nullptr) ::DeleteObject(face_);
  if (ownFont_ != nullptr) ::DeleteObject(ownFont_);
}

void iButton::ReadProperties(const PropertyBag& bag) {
  // A stored draw mode outside the valid range is dropped and the previous mode kept.
  const std::int16_t drawMode = props_.cDrawMode;
  props_.Read(bag);
  if (!IsDrawMode(props_.cDrawMode)) props_.cDrawMode = drawMode;
  ApplySurface(surface_);
  machine_.style = props_.style;
  machine_.enabled = props_.enabled;
  ::EnableWindow(Handle(), props_.enabled ? TRUE : FALSE);
  // An empty face keeps the current font, and an empty path keeps the current picture.
  if (!props_.cFont.empty()) SetcFontFace(props_.cFont);
  if (!props_.backPicture.empty()) SetBackPicture(Wide(props_.backPicture));
}

void iButton::WriteProperties(PropertyBag& bag) const { props_.Write(bag); }

void iButton::SetBackPicture(const std::wstring& path) {
  // A path is absolute when its second character is a colon or it starts with a backslash; any
  // other path is looked up in the program folder. The property keeps the path as given.
  const bool absolute = path.size() > 1 && (path[1] == L':' || path[0] == L'\\');
  const std::wstring full = absolute ? path : ProgramFolder() + path;
  props_.backPicture = std::u16string(path.begin(), path.end());
  // If the file fails to load, the bitmap is null, the old picture is still deleted and
  // BuildSlices leaves no slices.
  auto bitmap = static_cast<HBITMAP>(
      ::LoadImageW(nullptr, full.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (picture_ != nullptr) ::DeleteObject(picture_);
  picture_ = bitmap;
  BuildSlices();
  PropertyChanged("BackPicture");
}

void iButton::SetBackPictureBitmap(HBITMAP bitmap) {
  // Takes ownership of the bitmap, and setting the same handle again does not delete it. Unlike
  // SetBackPicture, it raises no property change.
  if (picture_ != nullptr && picture_ != bitmap) ::DeleteObject(picture_);
  picture_ = bitmap;
  BuildSlices();
}

void iButton::SetStyle(std::int32_t style) {
  props_.style = style;
  machine_.style = style;
  // Any style other than 1 clears a set value.
  if (style != 1 && machine_.Value()) machine_.SetValue(false);
  BuildSlices();
  PropertyChanged("Style");
}

void iButton::SetValue(bool value) { machine_.SetValue(value); }

void iButton::SetLocked(bool locked) {
  machine_.locked = locked;
  machine_.Repaint();
}

void iButton::SetEnabled(bool enabled) {
  props_.enabled = enabled;
  machine_.enabled = enabled;
  ::EnableWindow(Handle(), enabled ? TRUE : FALSE);
  machine_.Repaint();
  PropertyChanged("Enabled");
}

void iButton::SetAutoSize(bool autoSize) {
  props_.autoSize = autoSize;
  if (autoSize) BuildSlices();
  PropertyChanged("AutoSize");
}

void iButton::SetcBackStyle(std::int16_t style) {
  props_.cBackStyle = style;
  // A nonzero style removes the window region; with 0, each Paint sets the region from the mask.
  if (style != 0) ::SetWindowRgn(Handle(), nullptr, TRUE);
  machine_.Repaint();
  PropertyChanged("cBackStyle");
}

void iButton::SetCaption(const std::u16string& caption) {
  props_.caption = caption;
  machine_.Repaint();
  PropertyChanged("Caption");
}

void iButton::SetcForeColor(COLORREF color) {
  props_.cForeColor = color;
  ApplySurface(surface_);
  machine_.Repaint();
  PropertyChanged("cForeColor");
}

bool iButton::SetcDrawMode(std::int16_t mode) {
  // An invalid mode is refused with false and nothing changes.
  if (!IsDrawMode(mode)) return false;
  props_.cDrawMode = mode;
  ApplySurface(surface_);
  machine_.Repaint();
  PropertyChanged("cDrawMode");
  return true;
}

HFONT iButton::cFont() const {
  // With no font set, the stock GUI font is used.
  return font_ != nullptr ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void iButton::ApplySurface(HDC dc) const {
  if (dc == nullptr) return;
  ::SelectObject(dc, cFont());
  ::SetTextColor(dc, props_.cForeColor);
  ::SetROP2(dc, props_.cDrawMode);
}

// Takes `made` (may be null) as the button's own font; the old one is
// deleted only once the surface no longer holds it.
void iButton::ReplaceOwnFont(HFONT made) {
  // The new font is selected into the surface before the old one is deleted, so the DC never holds
  // a deleted font.
  HFONT old = ownFont_;
  ownFont_ = made;
  ApplySurface(surface_);
  if (old != nullptr && old != made) ::DeleteObject(old);
}

void iButton::SetcFont(HFONT font) {
  font_ = font;
  // A caller's font is not owned. The own font is kept only if the caller passed it back;
  // otherwise it is released once the surface holds the new one. For example, with ownFont_ = A,
  // SetcFont(B) selects B and then deletes A.
  ReplaceOwnFont(font == ownFont_ ? ownFont_ : nullptr);
  machine_.Repaint();
  PropertyChanged("cFont");
}

void iButton::SetcFontFace(const std::u16string& face) {
  props_.cFont = face;
  HFONT made = nullptr;
  // An empty face, or one of LF_FACESIZE characters or more, makes no font; font_ becomes null and
  // the stock font is used.
  if (!face.empty() && face.size() < LF_FACESIZE) {
    LOGFONTW lf{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    const std::wstring wide = Wide(face);
    // Copies at most LF_FACESIZE - 1 characters into the zeroed LOGFONTW, so the name stays
    // terminated.
    std::wcsncpy(lf.lfFaceName, wide.c_str(), LF_FACESIZE - 1);
    made = ::CreateFontIndirectW(&lf);
  }
  font_ = made;
  ReplaceOwnFont(made);
  machine_.Repaint();
  PropertyChanged("cFont");
}

void iButton::cMouseAction(std::int32_t cAction, bool vComplePaint) { machine_.ShowState(cAction, vComplePaint); }

void iButton::BuildSlices() {
  // Old slices are always dropped. With no picture or no window, the button has no slices and
  // paints only its face colour and caption.
  for (HBITMAP slice : slices_) ::DeleteObject(slice);
  slices_.clear();
  sliceW_ = sliceH_ = 0;
  if (picture_ != nullptr && Handle() != nullptr) {
    BITMAP bm{};
    ::GetObjectW(picture_, sizeof(bm), &bm);
    // SliceWidth and SliceCount depend on the style and the build variant.
    sliceW_ = SliceWidth(bm.bmWidth, props_.style, kBuildVariant);
    sliceH_ = bm.bmHeight;
    const int count = SliceCount(props_.style, kBuildVariant);
    if (sliceW_ > 0 && sliceH_ > 0) {
      HDC screen = ::GetDC(Handle());
      HDC src = ::CreateCompatibleDC(screen);
      HDC dst = ::CreateCompatibleDC(screen);
      HGDIOBJ oldSrc = ::SelectObject(src, picture_);
      for (int i = 0; i < count; ++i) {
        HBITMAP slice = ::CreateCompatibleBitmap(screen, sliceW_, sliceH_);
        HGDIOBJ old = ::SelectObject(dst, slice);
        // Each slice starts white, then slice i is copied from x = i * sliceW_ of the picture;
        // with sliceW_ 40, slice 2 comes from x 80 to 120.
        RECT all{0, 0, sliceW_, sliceH_};
        ::FillRect(dst, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::BitBlt(dst, 0, 0, sliceW_, sliceH_, src, i * sliceW_, 0, SRCCOPY);
        ::SelectObject(dst, old);
        slices_.push_back(slice);
      }
      ::SelectObject(src, oldSrc);
      ::DeleteDC(src);
      ::DeleteDC(dst);
      ::ReleaseDC(Handle(), screen);
    }
  }
  // The resize and repaint run even when no slices were made.
  ApplyAutoSize();
  machine_.Repaint();
}

void iButton::ApplyAutoSize() {
  if (!props_.autoSize || slices_.empty() || sliceW_ < 1 || sliceH_ < 1) return;
  RECT rc{};
  ::GetClientRect(Handle(), &rc);
  // SetWindowPos is called only when the size differs; WM_SIZE calls back here, and the equal size
  // ends the loop.
  if (rc.right == sliceW_ && rc.bottom == sliceH_) return;
  ::SetWindowPos(Handle(), nullptr, 0, 0, sliceW_, sliceH_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void iButton::Paint(std::int32_t state) {
  HWND hwnd = Handle();
  if (hwnd == nullptr) return;
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  const int w = rc.right, h = rc.bottom;
  if (w <= 0 || h <= 0) return;
  HDC screen = ::GetDC(hwnd);
  BITMAP fb{};
  if (face_ != nullptr) ::GetObjectW(face_, sizeof(fb), &fb);
  // The face bitmap is reused while the client size stays the same and is recreated when it
  // changes.
  if (face_ == nullptr || fb.bmWidth != w || fb.bmHeight != h) {
    if (face_ != nullptr) ::DeleteObject(face_);
    face_ = ::CreateCompatibleBitmap(screen, w, h);
  }
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ oldFace = ::SelectObject(dc, face_);
  // The memory DC's own font is saved so it can be selected back before the DC is deleted.
  HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);
  ApplySurface(dc);
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  if (!slices_.empty()) {
    // SliceIndex picks one of the slices from the state, value, style and lock; that slice is
    // stretched over the whole client area.
    const auto index = SliceIndex(state, machine_.Value(), props_.style, machine_.locked,
                                  static_cast<std::int32_t>(slices_.size()));
    HDC src = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(src, slices_[static_cast<std::size_t>(index)]);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, 0, 0, w, h, src, 0, 0, sliceW_, sliceH_, SRCCOPY);
    ::SelectObject(src, old);
    ::DeleteDC(src);
    if (props_.cBackStyle == 0) ::SetWindowRgn(hwnd, RegionOf(dc, w, h), TRUE);  // outline follows the mask
  }
  if (!props_.caption.empty()) {
    const std::wstring text = Wide(props_.caption);
    // The caption is centred in twips. With w = 75 and a text width of 40, 562.5 − 300 = 262.5,
    // which rounds half to even to 262 and is then divided by kTwipsPerPixel.
    SIZE ts{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &ts);
    // Whole twips, then pixels; the pressed face shifts one pixel.
    int x = RoundHalfEven((w * 15.0) / 2 - (ts.cx * 15.0) / 2) / kTwipsPerPixel;
    int y = RoundHalfEven((h * 15.0) / 2 - (ts.cy * 15.0) / 2) / kTwipsPerPixel;
    if (state == kStatePressed) {
      ++x;
      ++y;
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  }
  ::BitBlt(screen, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldFace);
  ::DeleteDC(dc);
  ::ReleaseDC(hwnd, screen);
}

void iButton::Present() {
  HWND hwnd = Handle();
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  if (face_ != nullptr) {
    HDC src = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(src, face_);
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, src, 0, 0, SRCCOPY);
    ::SelectObject(src, old);
    ::DeleteDC(src);
  }
  ::EndPaint(hwnd, &ps);
  // Before the first Paint there is no face to copy, so the machine is asked to paint one.
  if (face_ == nullptr) machine_.Repaint();
}

bool iButton::CursorOver() {
  POINT pt{};
  ::GetCursorPos(&pt);
  // Only the topmost window under the cursor counts, so any window lying over the button gives
  // false.
  return Handle() != nullptr && ::WindowFromPoint(pt) == Handle();
}

void iButton::SetHandCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_HAND)); }
void iButton::SetArrowCursor() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

void iButton::StartPoll() {
  // polling_ records whether the timer was really started.
  polling_ = ::SetTimer(Handle(), kPollTimer, kPollMs, nullptr) != 0;
}

void iButton::StopPoll() {
  ::KillTimer(Handle(), kPollTimer);
  polling_ = false;
}

void iButton::DrawFocusRect() {
  HWND hwnd = Handle();
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  // Inset 3 pixels. DrawFocusRect inverts pixels, so a second call at the same place erases the
  // rectangle.
  RECT focus{3, 3, rc.right - 3, rc.bottom - 3};
  HDC dc = ::GetDC(hwnd);
  ::DrawFocusRect(dc, &focus);
  ::ReleaseDC(hwnd, dc);
}

LRESULT iButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // These are meaningful only for mouse messages; the other cases ignore them.
  const float x = static_cast<float>(GET_X_LPARAM(lParam));
  const float y = static_cast<float>(GET_Y_LPARAM(lParam));
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Present();
      return 0;
    case WM_SIZE:
      ApplyAutoSize();
      machine_.Repaint();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, machine_.Hover() && !machine_.Pressed() ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE: {
      machine_.MouseMoved(ButtonsOf(wParam), ShiftOf(wParam), x, y);
      return 0;
    }
    case WM_LBUTTONDOWN:
      ::SetCapture(Handle());
      if (::GetFocus() != Handle()) ::SetFocus(Handle());
      machine_.ButtonDown(1, ShiftOf(wParam), x, y);
      return 0;
    case WM_RBUTTONDOWN:
      machine_.ButtonDown(2, ShiftOf(wParam), x, y);
      return 0;
    case WM_LBUTTONUP:
      if (::GetCapture() == Handle()) ::ReleaseCapture();
      machine_.ButtonUp(1, ShiftOf(wParam), x, y);
      return 0;
    case WM_RBUTTONUP:
      machine_.ButtonUp(2, ShiftOf(wParam), x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      ::SetCapture(Handle());
      machine_.DoubleClick(1, ShiftOf(wParam), x, y);
      return 0;
    case WM_RBUTTONDBLCLK:
      machine_.DoubleClick(2, ShiftOf(wParam), x, y);
      return 0;
    case WM_TIMER:
      if (wParam == kPollTimer) machine_.PollTick();
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass every key to the button, navigation keys included.
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      machine_.KeyDown(static_cast<std::int16_t>(wParam), KeyShift());
      return 0;
    case WM_KEYUP:
      machine_.KeyUp(static_cast<std::int16_t>(wParam), KeyShift());
      return 0;
    case WM_CHAR:
      machine_.Char(static_cast<std::int16_t>(wParam));
      return 0;
    case WM_SETFOCUS:
      machine_.FocusGained();
      return 0;
    case WM_KILLFOCUS:
      machine_.FocusLost();
      return 0;
    case WM_ENABLE:
      // Keeps the machine in step when the window is enabled or disabled from outside.
      machine_.enabled = wParam != 0;
      machine_.Repaint();
      return 0;
    default:
      break;
  }
  // Unhandled messages, and WM_SETCURSOR outside the client area, go to the base class.
  return ControlWindow::HandleMessage(msg, wParam, lParam);
}

}  // namespace ctl
