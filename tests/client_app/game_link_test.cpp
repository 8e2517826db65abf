/*
 * Tests the game-link parser, address resolution against a base, the online marker and the
 * download size and progress texts. Each test walks a table of inputs and expected results.
 * ParseGameLink splits a javascript CALL_API link into a status, a kind and a field list.
 * ResolveGameAddress leaves absolute addresses alone and appends other addresses to the base.
 * FormatSize and the progress functions turn byte counts and fractions into short display strings.
 */
#include "client/core/game_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/download_text.h"

namespace zuvo::client {
namespace {

// One expected parse. kind is compared only when the status is not NotGameLink, and fields only
// when it is Ok.
struct LinkCase {
  const char16_t* href;
  GameLinkStatus status;
  const char16_t* kind;
  std::vector<std::u16string> fields;
};

// The table fixes the field counts: a FlashTable link is Ok with four fields and Malformed with
// two. A WebTable link is Ok with three and Malformed with one. An openTable link is Ok with two.
// An unknown kind such as BadTable is returned as Ok with whatever fields it has.
TEST(GameLink, ParsesTheProtocol) {
  const LinkCase cases[] = {
      {u"javascript:CALL_API('FlashTable','方块消除|/tarnel/jpg/fk.jpg|/tarnel/swf/fk.swf|a%20b')",
       GameLinkStatus::Ok, u"FlashTable", {u"方块消除", u"/tarnel/jpg/fk.jpg", u"/tarnel/swf/fk.swf", u"a%20b"}},
      // The prefix is found and removed in any letter case.
      {u"JavaScript:Call_Api('WebTable','Puzzle|/p.jpg|http://h/p.html')", GameLinkStatus::Ok, u"WebTable",
       {u"Puzzle", u"/p.jpg", u"http://h/p.html"}},
      // Apostrophes go, so a name cannot keep one.
      {u"javascript:CALL_API('WebTable','Tom's Garden|t.jpg|http://h/t')", GameLinkStatus::Ok, u"WebTable",
       {u"Toms Garden", u"t.jpg", u"http://h/t"}},
      // A comma inside a field ends the field list: too few fields remain.
      {u"javascript:CALL_API('WebTable','a,b|t.jpg|http://h/t')", GameLinkStatus::Malformed, u"WebTable", {u"a"}},
      {u"javascript:CALL_API('openTable','介绍：方块消除|/tarnel/html/fk.html')", GameLinkStatus::Ok, u"openTable",
       {u"介绍：方块消除", u"/tarnel/html/fk.html"}},
      // Short links of a known kind are malformed, never read past their end.
      {u"javascript:CALL_API('WebTable','onlyname')", GameLinkStatus::Malformed, u"WebTable", {u"onlyname"}},
      {u"javascript:CALL_API('FlashTable','a|b')", GameLinkStatus::Malformed, u"FlashTable", {u"a", u"b"}},
      {u"javascript:CALL_API('FlashTable')", GameLinkStatus::Malformed, u"", {}},
      {u"javascript:CALL_API", GameLinkStatus::Malformed, u"", {}},
      // Another kind is returned for the page's unknown-kind answer.
      {u"javascript:CALL_API('BadTable','x')", GameLinkStatus::Ok, u"BadTable", {u"x"}},
      {u"http://127.0.0.1/tarnel/html/hot/rank.htm", GameLinkStatus::NotGameLink, u"", {}},
      {u"", GameLinkStatus::NotGameLink, u"", {}},
  };
  for (const LinkCase& c : cases) {
    const GameLink link = ParseGameLink(c.href);
    SCOPED_TRACE(std::string(c.href, c.href + std::char_traits<char16_t>::length(c.href)).size());
    EXPECT_EQ(link.status, c.status);
    // A link that is not a game link carries no kind or fields worth checking.
    if (c.status == GameLinkStatus::NotGameLink) continue;
    EXPECT_EQ(link.kind, c.kind);
    // For Malformed links only the kind is compared, so the partial fields a test lists for them
    // are never checked.
    if (c.status == GameLinkStatus::Ok) EXPECT_EQ(link.fields, c.fields);
  }
}

TEST(GameLink, AbsoluteAddressesStayAbsolute) {
  const std::u16string base = u"http://127.0.0.1:8765/";
  struct Case {
    const char16_t* in;
    std::u16string out;
  };
  const Case cases[] = {
      {u"HTTP://h/a.swf", u"HTTP://h/a.swf"},
      {u"https://h/a", u"https://h/a"},
      {u"a.swf?x=http://z", u"a.swf?x=http://z"},
      {u"/tarnel/x.jpg", base + u"/tarnel/x.jpg"},
      {u"x.jpg", base + u"x.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveGameAddress(c.in, base), c.out);
}

// The marker counts only after a question mark, in any case; a file name containing the word does
// not count. Removal strips every occurrence: a?zuvob?Zuvo loses both and becomes ab.
TEST(GameLink, OnlineMarkerInAnyCase) {
  EXPECT_TRUE(HasOnlineMarker(u"http://h/g.swf?Zuvo"));
  EXPECT_TRUE(HasOnlineMarker(u"http://h/g.swf?ZUVO"));
  EXPECT_FALSE(HasOnlineMarker(u"http://h/zuvo.swf"));
  EXPECT_EQ(WithoutOnlineMarker(u"http://h/g.swf?ZUVO"), u"http://h/g.swf");
  EXPECT_EQ(WithoutOnlineMarker(u"a?zuvob?Zuvo"), u"ab");
}

// Below 1024 the unit is b; 1047552 is 1023*1024 and shows 1023k. A trailing .0 is dropped:
// 1048576 is 1M, not 1.0M. 0x1FFFFFFF is one byte short of 512M and shows 512M. 536870912 is
// exactly 512M and is already shown as 0.5G.
TEST(DownloadText, FormatSize) {
  struct Case {
    std::int32_t n;
    const char16_t* text;
  };
  const Case cases[] = {{0, u"0b"},           {1023, u"1023b"},        {1024, u"1k"},
                        {1047552, u"1023k"},  {1048576, u"1M"},        {1572864, u"1.5M"},
                        {1310720, u"1.3M"},   // 1.25 rounds away from zero
                        {0x1FFFFFFF, u"512M"}, {536870912, u"0.5G"},   {0x7FFFFFFF, u"2G"}};
  for (const Case& c : cases) EXPECT_EQ(FormatSize(c.n), c.text) << c.n;
}

TEST(DownloadText, ProgressValueAndText) {
  struct Case {
    float fraction;
    std::int32_t value;
    const char16_t* text;
  };
  const Case cases[] = {{0.375f, 38, u"38%"}, {0.125f, 13, u"13%"}, {0.0f, 0, u"0%"}, {1.0f, 100, u"100%"},
                        {0.994f, 99, u"99%"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressPercent(c.fraction), c.value) << c.fraction;
    EXPECT_EQ(ProgressText(c.fraction), c.text) << c.fraction;
  }
}

}  // namespace
}  // namespace zuvo::client
