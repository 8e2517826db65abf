#pragma once
// The find-games page's rules: the search box, the section buttons, the last
// completed page and which link a new-window request came from.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/game_link.h"
#include "client/core/settings.h"

namespace zuvo::client {

inline constexpr char16_t kSearchPlaceholder[] = u"搜索您想玩的游戏名称...";

struct SearchPlan {
  bool navigate = false;  // false: show the grey placeholder again
  std::u16string url;
};
// The keyword goes after the search address exactly as typed.
SearchPlan PlanSearch(std::u16string_view text, std::u16string_view searchUrl);

enum class GameSection { Hot, Pondrix, Flash, Feature };
inline constexpr std::size_t kSectionCount = 4;
std::u16string SectionUrl(GameSection section, const Settings& s = gSettings);
// After a click only the clicked section is held down.
std::array<bool, kSectionCount> SectionLocks(GameSection clicked);

// A completed document becomes the last page unless it is "javascript:'';".
std::u16string NextLastPageUrl(std::u16string_view lastPageUrl, std::u16string_view completedUrl);

// The link behind a new-window request: the active element's href, else (no
// href or an empty one) the first frame's active element's href, else "".
std::u16string PickLinkHref(const std::optional<std::u16string>& topHref,
                            const std::optional<std::u16string>& frameHref);

enum class FindGamesAction {
  Ignore,     // not a game link: the browser opens its window as usual
  OpenTable,  // a well-formed openTable link: the page opens or selects a tab
  Flow,       // anything else: the download flow answers (WebTable, errors)
};
FindGamesAction RouteFindGamesLink(const GameLink& link);

}  // namespace zuvo::client
