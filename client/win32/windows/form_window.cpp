/*
 * Skinned borderless forms: CreateForm registers the class and creates a popup owned by another
 * window, and Proc routes each message to the virtual Handle until WM_NCDESTROY, when it calls
 * OnClosed. Handle paints the background picture through a buffer, lets the form be dragged by any
 * background click, and colours static and button children from the picture beneath them. RunModal
 * runs its own message loop while the owner is disabled. Close destroys at once, while CloseSoon
 * posts WM_CLOSE so the current handler finishes first.
 */
#include "client/win32/windows/form_window.h"
#include "common/win32/quick_close.h"

#include "client/win32/chrome/api_bar.h"
#include "client/win32/windows/client_forms.h"
#include "client/win32/chrome/gdi_paint.h"
#include "client/win32/chrome/window_class.h"
#include "window_object.h"

namespace zuvo::client {

namespace {
constexpr wchar_t kClass[] = L"ZuvoForm";
}

FormWindow::~FormWindow() {
  if (ctlBrush_) ::DeleteObject(ctlBrush_);
  if (hwnd_ && ::IsWindow(hwnd_)) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyTopLevelNow(hwnd_);
  }
}

bool FormWindow::CreateForm(HWND owner, int width, int height, int leftPx, int topPx, const std::wstring& background,
                            DWORD exStyle, const std::wstring& title) {
  if (!RegisterClassOnce(kClass, Proc)) return false;
  owner_ = owner;
  background_ = LoadSkinImage(SkinPath(background));
  RECT o{0, 0, 0, 0};
  if (owner) ::GetWindowRect(owner, &o);
  // The offsets are added to the owner's screen rectangle: owner at (100, 50), leftPx 20, topPx 30
  // puts the form at (120, 80). With no owner they are plain screen positions.
  hwnd_ = ::CreateWindowExW(exStyle, kClass, title.c_str(), WS_POPUP | WS_CLIPCHILDREN, o.left + leftPx, o.top + topPx, width,
                            height, owner, nullptr, ::GetModuleHandleW(nullptr), this);
  if (!hwnd_) return false;
  (void)Api_bar::SetRoundRgn(hwnd_, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), 6, 6);
  return true;
}

void FormWindow::RunModal() {
  if (!hwnd_) return;
  if (owner_) ::EnableWindow(owner_, FALSE);
  ::ShowWindow(hwnd_, SW_SHOW);
  MSG m;
  while (hwnd_ && ::IsWindow(hwnd_)) {
    const BOOL r = ::GetMessageW(&m, nullptr, 0, 0);
    // WM_QUIT ends this loop, and reposting it lets the enclosing loop see it and quit too.
    if (r == 0) {
      ::PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (r < 0) break;
    // Keys the account dialogs claim are neither translated nor dispatched.
    if (RouteAccountDialogKey(m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  if (owner_) {
    ::EnableWindow(owner_, TRUE);
    ::SetForegroundWindow(owner_);
  }
}

void FormWindow::Close() {
  if (hwnd_ && ::IsWindow(hwnd_)) DestroyTopLevelNow(hwnd_);
}

void FormWindow::CloseSoon() {
  if (hwnd_) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

LRESULT FormWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      // Painting is buffered over the whole client area, so erasing first would only flicker.
      return 1;
    case WM_CLOSE:
      DestroyTopLevelNow(hwnd_);
      return 0;
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc, const RECT& rc) {
        DrawBackground(dc, rc, background_, RGB(249, 249, 249));
        if (!background_) FillColor(dc, RECT{0, 0, rc.right, 30}, RGB(30, 110, 190));  // a title band
        PaintForm(dc);
      });
      return 0;
    case WM_LBUTTONDOWN:
      ::ReleaseCapture();
      ::SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels and check boxes take the colour of the picture under them.
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT rc{};
      ::GetWindowRect(reinterpret_cast<HWND>(lParam), &rc);
      ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rc), 2);
      COLORREF color = RGB(249, 249, 249);
      // The child's top-left pixel of the picture is sampled; off the picture or without one, the
      // default light grey stays.
      if (background_ && rc.left >= 0 && rc.top >= 0 && rc.left < background_.width && rc.top < background_.height) {
        const std::uint32_t p = background_.pixels[rc.top * background_.width + rc.left];
        // Pixels are stored as 0x00RRGGBB, so 0x00336699 gives RGB(0x33, 0x66, 0x99).
        color = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      }
      // One brush is kept and rebuilt only when the colour changes; the form owns it until the
      // destructor.
      if (!ctlBrush_ || ctlColor_ != color) {
        if (ctlBrush_) ::DeleteObject(ctlBrush_);
        ctlBrush_ = ::CreateSolidBrush(color);
        ctlColor_ = color;
      }
      ::SetBkColor(dc, color);
      ::SetTextColor(dc, RGB(35, 35, 35));
      return reinterpret_cast<LRESULT>(ctlBrush_);
    }
    default:
      return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
  }
}

LRESULT CALLBACK FormWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowObject<FormWindow>(hwnd, msg, lParam);
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    try {
      // The object is informed after hwnd_ is cleared; exceptions are swallowed because they must
      // not leave a window procedure.
      self->OnClosed();
    } catch (...) {
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  try {
    return self->Handle(msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

}  // namespace zuvo::client
