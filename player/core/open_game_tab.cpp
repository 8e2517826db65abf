/*
 * Opens or reselects the tab for one game address. An existing key is only selected; otherwise a
 * new page navigates to the address, and its form is appended under that key and selected.
 */
#include "player/core/open_game_tab.h"

#include "player/core/command_line.h"

namespace zuvo::player {

std::u16string GameTabKey(const std::u16string& url) { return std::u16string(kTabKeyPrefix) + url; }

std::int32_t OpenGameTab(ctl::CTabItems& items, IGamePageFactory& pages, const std::u16string& url) {
  if (IsBlank(url)) return -1;
  const std::u16string key = GameTabKey(url);
  const std::int32_t found = items.FindItem(ctl::IndexArg(key));
  if (found >= 0) {
    items.SetSelected(found);
    return found;
  }
  IGamePage& page = pages.NewPage();
  page.OpenUrl(url);
  items.Add(key, page.TabForm(), ctl::IndexArg(key));
  // This takes the new tab's position to be the last index after Add.
  const std::int32_t last = items.Count() - 1;
  items.SetSelected(last);
  return last;
}

}  // namespace zuvo::player
