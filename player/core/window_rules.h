#pragma once
// The player window's small rules: closing a tab, dragging by the strip, the
// tab tooltip, the toolbar toggle's height and the portal addresses.
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/core/tab_items.h"

namespace zuvo::player {

// OnItemColose: with one tab or none, the player closes instead and the
// strip's removal is cancelled.
bool CloseInsteadOfRemovingTab(std::int32_t tabCount);

// OnMouseRada: a press on the strip but on no tab drags a restored window.
// `maximisedValue` is web_minmax's Value, not the real window state.
bool DragWindowFromStrip(bool maximisedValue, std::int32_t index);

// OnMouseHover: the caption of tab `index`, "" outside the list.
std::u16string TabTooltip(const ctl::CTabItems& items, std::int32_t index);

// web_tool: the new client height in pixels, the current one changed by
// 1000 twips (up when the toolbar is now shown), so on then off returns.
std::int32_t ToolbarToggledHeightPx(std::int32_t heightPx, bool toolbarShown);

// The portal's site root: scheme and host[:port] of the base, no final "/".
std::u16string SiteRoot(std::u16string_view portalBase);

struct PlayerAddresses {
  std::u16string home;             // site root
  std::u16string homePage;         // home & "/": where every new page starts
  std::u16string customerService;  // home & "/kefu.htm"
  std::u16string topUp;            // home & "/html/chongzhi.html"
};
PlayerAddresses AddressesFor(std::u16string_view portalBase);

}  // namespace zuvo::player
