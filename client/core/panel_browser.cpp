#include "client/core/panel_browser.h"

#include "controls/core/rounding.h"

namespace zuvo::client {

PanelBrowserPlace BrowserPlaceInPanel(int innerWidthPx, int innerHeightPx) {
  constexpr int kGrowTwips = 40, kShiftTwips = 23;
  // The sizes are worked in twips and rounded once, as the panel measures them.
  auto grown = [](int px) { return ctl::TwipsToPx(static_cast<double>(px) * ctl::kTwipsPerPixel + kGrowTwips); };
  const int shift = ctl::TwipsToPx(-kShiftTwips);
  return {shift, shift, grown(innerWidthPx), grown(innerHeightPx)};
}

}  // namespace zuvo::client
