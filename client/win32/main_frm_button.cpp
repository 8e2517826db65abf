/*
 * Implements a child-window push button drawn from a skin picture strip, or as a flat blue box
 * when the picture is missing. Create registers the class once, loads the picture and sizes the
 * window to one cell. Proc ties the HWND to the object through GWLP_USERDATA and hands messages to
 * Handle, which tracks hover and press state and fires onClick. The object must outlive its
 * window, because Proc reaches it through the stored pointer.
 */
#include "client/win32/main_frm_button.h"

namespace zuvo::client {

namespace {
constexpr wchar_t kClass[] = L"ZuvoSkinButton";
}

// The skin's button strips hold three cells: normal, hover, pressed.
int SkinButton::Cells() const {
  if (!image_) return 1;
  // The picture counts as a three-cell strip only if its width divides by three and each cell is
  // at most four times as wide as it is tall. For example, 90 x 30 gives three 30-wide cells,
  // while 100 x 30 is drawn as a single cell.
  return image_.width % 3 == 0 && image_.width / 3 <= image_.height * 4 ? 3 : 1;
}

bool SkinButton::Create(HWND parent, int x, int y, const std::wstring& skinFile, const std::wstring& caption,
                        int fallbackWidth, int fallbackHeight) {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_HAND);
    wc.lpszClassName = kClass;
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered) return false;
  image_ = LoadSkinImage(SkinPath(skinFile));
  caption_ = caption;
  // The window is one cell wide, so a 90 x 30 strip gives a 30 x 30 button.
  const int w = image_ ? image_.width / Cells() : fallbackWidth;
  const int h = image_ ? image_.height : fallbackHeight;
  hwnd_ = ::CreateWindowExW(0, kClass, caption.c_str(), WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                            ::GetModuleHandleW(nullptr), this);
  return hwnd_ != nullptr;
}

LRESULT CALLBACK SkinButton::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    // hwnd_ is set during WM_NCCREATE, before CreateWindowExW returns, because Handle uses hwnd_
    // for messages that arrive during creation.
    reinterpret_cast<SkinButton*>(cs->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<SkinButton*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Clearing the stored pointer at WM_NCDESTROY keeps any later message from reaching the object.
  if (msg == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!self || msg == WM_NCDESTROY) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    return self->Handle(msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT SkinButton::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      RECT rc{};
      ::GetClientRect(hwnd_, &rc);
      // Pressed takes priority over hover. The cell's offset in the strip is cell * client width.
      const int cell = Cells() == 3 ? (pressed_ ? 2 : hover_ ? 1 : 0) : 0;
      if (image_) DrawImagePart(dc, image_, 0, 0, rc.right, rc.bottom, cell * rc.right, 0);
      else {
        HBRUSH b = ::CreateSolidBrush(hover_ ? RGB(80, 160, 230) : RGB(41, 140, 211));
        ::FillRect(dc, &rc, b);
        ::DeleteObject(b);
      }
      if (!caption_.empty()) {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, image_ ? RGB(35, 35, 35) : RGB(255, 255, 255));
        HGDIOBJ old = ::SelectObject(dc, UiFont(12));
        ::DrawTextW(dc, caption_.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(dc, old);
      }
      ::EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!hover_) {
        hover_ = true;
        // Leave tracking is requested once per entry, so WM_MOUSELEAVE arrives and resets hover_
        // when the pointer exits.
        TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, hwnd_, 0};
        ::TrackMouseEvent(&t);
        ::InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSELEAVE:
      // A press in progress (mouse captured) survives a leave notice: the
      // release decides whether it was a click.
      hover_ = false;
      if (::GetCapture() != hwnd_) pressed_ = false;
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      ::SetCapture(hwnd_);
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      const bool wasPressed = pressed_;
      pressed_ = false;
      ::ReleaseCapture();
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      RECT rc{};
      ::GetClientRect(hwnd_, &rc);
      // Coordinates are read as signed 16-bit values. With capture, a release can land outside the
      // button (even at negative coordinates), and PtInRect then rejects it, so dragging off the
      // button cancels the click.
      const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (wasPressed && ::PtInRect(&rc, pt) && onClick) onClick();
      return 0;
    }
    default:
      return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
  }
}

}  // namespace zuvo::client
