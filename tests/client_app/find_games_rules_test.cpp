/*
 * Checks the pure rules behind the game-finding page. It covers how typed search text becomes a
 * navigation, which section lock is held after a click, and which URL each section maps to. It
 * also covers which address is remembered as the last page, which link href wins between the top
 * document and a frame, and how parsed game links are routed. Each test calls a rule function
 * directly and compares its plain return value.
 */
#include "client/core/find_games_rules.h"

#include <gtest/gtest.h>

#include "client/core/url_builders.h"

namespace zuvo::client {
namespace {

TEST(FindGames, SearchUsesTheKeywordAsTyped) {
  const std::u16string search = u"http://h//php/search.php?keyword=";
  struct Case {
    std::u16string text;
    bool navigate;
    std::u16string url;
  };
  // Empty text and the placeholder both yield no navigation and an empty URL. Any other text,
  // spaces and non-ASCII included, is appended to the prefix unencoded.
  const Case cases[] = {
      {u"", false, u""},
      {kSearchPlaceholder, false, u""},
      {u"Space Rocks", true, search + u"Space Rocks"},
      {u"中文", true, search + u"中文"},
  };
  for (const Case& c : cases) {
    const SearchPlan plan = PlanSearch(c.text, search);
    EXPECT_EQ(plan.navigate, c.navigate);
    EXPECT_EQ(plan.url, c.url);
  }
}

TEST(FindGames, ExactlyTheClickedSectionIsHeld) {
  // Each section's lock array must have exactly one true entry, at the index equal to that
  // section's enum value.
  for (GameSection s : {GameSection::Hot, GameSection::Pondrix, GameSection::Flash, GameSection::Feature}) {
    const auto locks = SectionLocks(s);
    int held = 0;
    for (bool l : locks) held += l ? 1 : 0;
    EXPECT_EQ(held, 1);
    EXPECT_TRUE(locks[static_cast<std::size_t>(s)]);
  }
  Settings settings;
  EXPECT_EQ(SectionUrl(GameSection::Hot, settings), SubMain::GetHotPageUrl(settings));
  EXPECT_EQ(SectionUrl(GameSection::Pondrix, settings), SubMain::GetOnlinePageUrl(settings));
  EXPECT_EQ(SectionUrl(GameSection::Flash, settings), SubMain::GetFlashPageUrl(settings));
  EXPECT_EQ(SectionUrl(GameSection::Feature, settings), SubMain::GetFeaturePageUrl(settings));
}

TEST(FindGames, LastPageSkipsTheEmptyScriptDocument) {
  std::u16string last;
  last = NextLastPageUrl(last, u"http://h/a.html");
  // The javascript:''; address leaves the remembered page unchanged, while any other address
  // replaces it.
  last = NextLastPageUrl(last, u"javascript:'';");
  EXPECT_EQ(last, u"http://h/a.html");
  last = NextLastPageUrl(last, u"http://h/frame.html");
  EXPECT_EQ(last, u"http://h/frame.html");
}

TEST(FindGames, LinkFromTheFrameWhenTheTopHasNone) {
  const std::u16string link = u"javascript:CALL_API('WebTable','a|b|c')";
  // A non-empty top href wins. An empty or absent one falls back to the frame's, and with both
  // absent the result is an empty string.
  EXPECT_EQ(PickLinkHref(u"http://top", link), u"http://top");
  EXPECT_EQ(PickLinkHref(u"", link), link);
  EXPECT_EQ(PickLinkHref(std::nullopt, link), link);
  EXPECT_EQ(PickLinkHref(std::nullopt, std::nullopt), u"");
}

TEST(FindGames, Routing) {
  EXPECT_EQ(RouteFindGamesLink(ParseGameLink(u"http://h/x.html")), FindGamesAction::Ignore);
  // An openTable call carrying a pipe-separated URL after its first part is opened directly rather
  // than handed to the flow.
  EXPECT_EQ(RouteFindGamesLink(ParseGameLink(u"javascript:CALL_API('openTable','a|http://h/a')")),
            FindGamesAction::OpenTable);
  // Malformed openTable, FlashTable and other kinds get the page's message from the flow.
  for (const char16_t* href : {u"javascript:CALL_API('openTable','a')", u"javascript:CALL_API('FlashTable','a|b|c|d')",
                               u"javascript:CALL_API('BadTable','x')", u"javascript:CALL_API('WebTable','a|b|c')"}) {
    EXPECT_EQ(RouteFindGamesLink(ParseGameLink(href)), FindGamesAction::Flow);
  }
}

}  // namespace
}  // namespace zuvo::client
