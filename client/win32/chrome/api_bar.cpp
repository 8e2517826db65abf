#include "client/win32/chrome/api_bar.h"

#include "client/core/title_bar_style.h"

namespace zuvo::client::Api_bar {

bool ShowTitleBar(HWND hWnd, bool bShow) {
  const auto style = static_cast<std::uint32_t>(::GetWindowLongW(hWnd, GWL_STYLE));
  ::SetLastError(0);
  if (::SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(TitleBarStyle(style, bShow))) == 0 &&
      ::GetLastError() != 0)
    return false;
  return ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, kTitleBarSetWindowPosFlags) != FALSE;
}

bool SetRoundRgn(HWND hWnd, std::int16_t Width, std::int16_t Height, std::int16_t EllipseW, std::int16_t EllipseH) {
  // GDI leaves out the right and bottom edge of the rectangle it is given.
  HRGN region = ::CreateRoundRectRgn(0, 0, Width + 1, Height + 1, EllipseW, EllipseH);
  if (region == nullptr) return false;
  if (::SetWindowRgn(hWnd, region, TRUE) == 0) {
    ::DeleteObject(region);  // not taken by the window
    return false;
  }
  return true;  // the window owns the region now
}

}  // namespace zuvo::client::Api_bar
