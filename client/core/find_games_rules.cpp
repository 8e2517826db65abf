/*
 * Decides the find-games page's reactions as plain functions with no shared state: whether the
 * search box navigates and to which address, which address each section button loads from the
 * given settings, which section buttons stay held, which URL counts as the last page, which href a
 * new-window request came from and how a parsed game link is routed.
 */
#include "client/core/find_games_rules.h"

#include "client/core/url_builders.h"
#include "zuvo/utf.h"

namespace zuvo::client {

SearchPlan PlanSearch(std::u16string_view text, std::u16string_view searchUrl) {
  // Empty text or the placeholder itself yields the default plan: navigate false and an empty url.
  if (text.empty() || text == kSearchPlaceholder) return {};
  return {true, std::u16string(searchUrl) + std::u16string(text)};
}

std::u16string SectionUrl(GameSection section, const Settings& s) {
  switch (section) {
    case GameSection::Hot: return SubMain::GetHotPageUrl(s);
    case GameSection::Pondrix: return SubMain::GetOnlinePageUrl(s);
    case GameSection::Flash: return SubMain::GetFlashPageUrl(s);
    case GameSection::Feature: return SubMain::GetFeaturePageUrl(s);
  }
  return {};
}

std::array<bool, kSectionCount> SectionLocks(GameSection clicked) {
  std::array<bool, kSectionCount> locks{};
  locks[static_cast<std::size_t>(clicked)] = true;
  return locks;
}

std::u16string NextLastPageUrl(std::u16string_view lastPageUrl, std::u16string_view completedUrl) {
  if (completedUrl == u"javascript:'';") return std::u16string(lastPageUrl);
  return std::u16string(completedUrl);
}

std::u16string PickLinkHref(const std::optional<std::u16string>& topHref,
                            const std::optional<std::u16string>& frameHref) {
  if (topHref && !topHref->empty()) return *topHref;
  return frameHref.value_or(std::u16string());
}

FindGamesAction RouteFindGamesLink(const GameLink& link) {
  if (link.status == GameLinkStatus::NotGameLink) return FindGamesAction::Ignore;
  // Malformed links and Ok links of other kinds both reach Flow.
  if (link.status == GameLinkStatus::Ok && link.kind == u"openTable") return FindGamesAction::OpenTable;
  return FindGamesAction::Flow;
}

}  // namespace zuvo::client
