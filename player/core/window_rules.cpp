/*
 * Small window rules: closing on the last tab, dragging from the strip, tab tooltips, toggling the
 * toolbar height, and portal addresses built from a base URL.
 */
#include "player/core/window_rules.h"

#include "controls/core/rounding.h"

namespace zuvo::player {

bool CloseInsteadOfRemovingTab(std::int32_t tabCount) { return tabCount <= 1; }

// Dragging is allowed only when not maximised and the index is negative.
bool DragWindowFromStrip(bool maximisedValue, std::int32_t index) { return !maximisedValue && index < 0; }

std::u16string TabTooltip(const ctl::CTabItems& items, std::int32_t index) {
  if (index < 0 || index >= items.Count()) return {};
  return items.Items()[static_cast<size_t>(index)]->Caption();
}

std::int32_t ToolbarToggledHeightPx(std::int32_t heightPx, bool toolbarShown) {
  constexpr std::int32_t kToolbarTwips = 1000;
  // Toggles 1000 twips through a twips round trip, so adding and then removing it returns the
  // original pixel height.
  return ctl::TwipsToPx(ctl::PxToTwips(heightPx) + (toolbarShown ? kToolbarTwips : -kToolbarTwips));
}

std::u16string SiteRoot(std::u16string_view base) {
  const size_t scheme = base.find(u"://");
  if (scheme == std::u16string_view::npos) return std::u16string(base);
  const size_t hostEnd = base.find_first_of(u"/?#", scheme + 3);
  return std::u16string(base.substr(0, hostEnd));
}

PlayerAddresses AddressesFor(std::u16string_view portalBase) {
  PlayerAddresses a;
  a.home = SiteRoot(portalBase);
  a.homePage = a.home + u"/";
  a.customerService = a.home + u"/kefu.htm";
  a.topUp = a.home + u"/html/chongzhi.html";
  return a;
}

}  // namespace zuvo::player
