#pragma once
// Where a browser sits inside the panel that frames it: 40 twips larger than
// the panel's inner area and 23 twips up and left, so its own border lies
// outside the panel and is never seen.
namespace zuvo::client {

struct PanelBrowserPlace {
  int left = 0, top = 0, width = 0, height = 0;  // pixels, in the panel
};

PanelBrowserPlace BrowserPlaceInPanel(int innerWidthPx, int innerHeightPx);

}  // namespace zuvo::client
