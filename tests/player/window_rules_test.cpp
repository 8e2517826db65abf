/*
 * Table-driven checks of the player's window rules. They cover when closing a tab closes the whole
 * player, when a drag on the tab strip moves the window, which caption a tab's tooltip shows, how
 * the toolbar toggle changes the window height, and how site addresses come from a portal base.
 * Each table pairs an input with its expected result. The input is streamed on failure, so the
 * failing row is named.
 */
#include "player/core/window_rules.h"

#include <gtest/gtest.h>

#include "tests/controls/fakes.h"

namespace zuvo::player {
namespace {

TEST(WindowRules, ClosingATabClosesThePlayerAtOneTabOrNone) {
  // With zero or one tab, closing a tab closes the player; with two, only the tab goes.
  const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {2, false}};
  for (auto [count, close] : cases) EXPECT_EQ(CloseInsteadOfRemovingTab(count), close) << count;
}

TEST(WindowRules, OnlyARestoredWindowIsDraggedAndOnlyOffTheTabs) {
  struct Case { bool maximised; int index; bool drag; };
  // A negative index means the pointer is off the tabs, and only a restored window is dragged
  // then; index 0 or a maximised window never drags.
  const Case cases[] = {{false, -1, true}, {false, -3, true}, {false, 0, false},
                        {true, -1, false}, {true, -3, false}, {true, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(DragWindowFromStrip(c.maximised, c.index), c.drag) << c.maximised << c.index;
}

TEST(WindowRules, TheTooltipIsTheHoveredTabsCaption) {
  ctl::test::Journal journal;
  ctl::test::FakeWindowOps ops;
  ctl::test::FakeStrip strip(journal, ops);
  ctl::test::FakePage a(journal, "a", 1), b(journal, "b", 2);
  strip.items.Add(u"拼图", a);
  strip.items.Add(u"Tom's Garden", b);
  // Indexes outside the two added tabs, -1 and 2, give an empty tooltip rather than failing.
  const std::pair<int, std::u16string> cases[] = {{-1, u""}, {0, u"拼图"}, {1, u"Tom's Garden"}, {2, u""}};
  for (const auto& [index, text] : cases) EXPECT_EQ(TabTooltip(strip.items, index), text) << index;
}

TEST(WindowRules, ToolbarOnThenOffReturnsToTheSameHeight) {
  // Showing the toolbar adds 67 pixels (639 becomes 706) and hiding it takes the same 67 off, so a
  // round trip lands back on the starting height.
  const std::pair<int, int> cases[] = {{639, 706}, {640, 707}, {900, 967}};
  for (auto [before, shown] : cases) {
    EXPECT_EQ(ToolbarToggledHeightPx(before, true), shown) << before;
    EXPECT_EQ(ToolbarToggledHeightPx(shown, false), before) << before;
  }
}

TEST(WindowRules, AddressesFromThePortalBase) {
  struct Case { std::u16string base, home; };
  // Each base reduces to scheme, host and port. Path, trailing slash and query are dropped, even
  // when the query itself holds a slash.
  const Case cases[] = {{u"http://127.0.0.1:8765/", u"http://127.0.0.1:8765"},
                        {u"https://h/sub/", u"https://h"},
                        {u"http://www.zuvogame.com/", u"http://www.zuvogame.com"},
                        {u"http://h?x=/y", u"http://h"}};
  for (const auto& c : cases) EXPECT_EQ(SiteRoot(c.base), c.home);
  // The base has a path, yet every derived address hangs off the site root, not off /portal/.
  const PlayerAddresses a = AddressesFor(u"http://127.0.0.1:8765/portal/");
  EXPECT_EQ(a.home, u"http://127.0.0.1:8765");
  EXPECT_EQ(a.homePage, u"http://127.0.0.1:8765/");
  EXPECT_EQ(a.customerService, u"http://127.0.0.1:8765/kefu.htm");
  EXPECT_EQ(a.topUp, u"http://127.0.0.1:8765/html/chongzhi.html");
}

}  // namespace
}  // namespace zuvo::player
