#pragma once
// Api_bar: window chrome for the client's borderless forms.
#include <windows.h>

#include <cstdint>

namespace zuvo::client::Api_bar {

// Shows or hides the title bar (style bits in client/core/title_bar_style.h)
// and lets the frame be recomputed. False when the style could not be written.
[[nodiscard]] bool ShowTitleBar(HWND hWnd, bool bShow);

// Gives the window the rectangle (0, 0, Width, Height) with corners rounded by
// an EllipseW x EllipseH ellipse; the window owns the region afterwards.
[[nodiscard]] bool SetRoundRgn(HWND hWnd, std::int16_t Width, std::int16_t Height, std::int16_t EllipseW,
                               std::int16_t EllipseH);

}  // namespace zuvo::client::Api_bar
