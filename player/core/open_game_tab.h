#pragma once
// OpenGameTab: one tab per address, keyed "Game" & address (keys compare
// without regard to ASCII case); a known address only selects its tab.
#include <string>

#include "controls/core/tab_items.h"

namespace zuvo::player {

// A game page the player can open (the Win32 page or a test fake).
class IGamePage {
 public:
  virtual ctl::ITabForm& TabForm() = 0;
  virtual void OpenUrl(const std::u16string& url) = 0;

 protected:
  ~IGamePage() = default;
};

class IGamePageFactory {
 public:
  // A new page; creating it starts its navigation to the portal home page.
  virtual IGamePage& NewPage() = 0;

 protected:
  ~IGamePageFactory() = default;
};

inline constexpr std::u16string_view kTabKeyPrefix = u"Game";

std::u16string GameTabKey(const std::u16string& url);

// The tab's position after opening or selecting it; -1 for an empty or
// blank address (nothing opens).
std::int32_t OpenGameTab(ctl::CTabItems& items, IGamePageFactory& pages, const std::u16string& url);

}  // namespace zuvo::player
