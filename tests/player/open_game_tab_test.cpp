/*
 * Checks OpenGameTab, which returns the tab index for an address. A tab whose address matches,
 * ignoring ASCII case, is selected without navigating. Any other address gets a page from the
 * factory, one OpenUrl call, a tab captioned "Game" plus the address, and selection. A blank
 * address returns −1. The fakes record navigations, unloads and the strip's selection.
 */
#include "player/core/open_game_tab.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/controls/fakes.h"

namespace zuvo::player {
namespace {

using ctl::test::FakePage;
using ctl::test::FakeStrip;
using ctl::test::FakeWindowOps;
using ctl::test::Journal;

struct FakeGamePage : IGamePage {
  // Each page gets a journal name and a handle of 1000 plus its creation number.
  FakeGamePage(Journal& j, int n) : page(j, "page" + std::to_string(n), 1000 + n) {}
  FakePage page;
  std::vector<std::u16string> opened;
  ctl::ITabForm& TabForm() override { return page; }
  void OpenUrl(const std::u16string& url) override { opened.push_back(url); }
};

struct FakeFactory : IGamePageFactory {
  explicit FakeFactory(Journal& j) : journal(j) {}
  Journal& journal;
  std::vector<std::unique_ptr<FakeGamePage>> pages;
  IGamePage& NewPage() override {
    pages.push_back(std::make_unique<FakeGamePage>(journal, static_cast<int>(pages.size())));
    return *pages.back();
  }
};

struct OpenGameTabTest : ::testing::Test {
  Journal journal;
  FakeWindowOps ops;
  FakeFactory factory{journal};  // outlives the strip, whose items unload the pages
  FakeStrip strip{journal, ops};
  ctl::CTabItems& items = strip.items;
};

TEST_F(OpenGameTabTest, ANewAddressGetsOnePageNavigatedOnceAndSelected) {
  ASSERT_EQ(OpenGameTab(items, factory, u"http://a/one"), 0);
  ASSERT_EQ(OpenGameTab(items, factory, u"http://a/two"), 1);
  ASSERT_EQ(factory.pages.size(), 2u);
  EXPECT_EQ(factory.pages[1]->opened, std::vector<std::u16string>{u"http://a/two"});
  // The caption is "Game" followed by the address unchanged, and FindItem locates the tab by that
  // caption.
  EXPECT_EQ(items.Item(1)->Caption(), u"Gamehttp://a/two");
  EXPECT_EQ(items.FindItem(ctl::IndexArg(std::u16string(u"Gamehttp://a/two"))), 1);
  EXPECT_EQ(items.Item(1)->Form(), &factory.pages[1]->page);
  EXPECT_EQ(strip.selected, 1);
}

TEST_F(OpenGameTabTest, TheSameAddressInAnyAsciiCaseSelectsWithoutNavigating) {
  (void)OpenGameTab(items, factory, u"http://a/Game?x=1");
  (void)OpenGameTab(items, factory, u"http://a/other");
  // The second address differs from the first only in ASCII letter case.
  for (const std::u16string url : {u"http://a/Game?x=1", u"HTTP://A/gAME?X=1"}) {
    strip.selected = 1;
    EXPECT_EQ(OpenGameTab(items, factory, url), 0);
    EXPECT_EQ(strip.selected, 0);
  }
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(factory.pages[0]->opened.size(), 1u);
}

TEST_F(OpenGameTabTest, AnyOtherDifferenceOpensANewTab) {
  (void)OpenGameTab(items, factory, u"http://a/游戏");
  // A leading or trailing space, an added slash or query, and a shorter prefix all count as new
  // addresses; no trimming is done.
  const std::u16string others[] = {u"http://a/游戏 ", u" http://a/游戏", u"http://a/游戏/", u"http://a/游戏?x=1",
                                   u"http://a/游"};
  for (const auto& url : others) {
    const std::int32_t index = OpenGameTab(items, factory, url);
    EXPECT_EQ(index, items.Count() - 1);
  }
  EXPECT_EQ(items.Count(), 6);
  EXPECT_EQ(factory.pages.size(), 6u);
}

TEST_F(OpenGameTabTest, AClosedTabOpensAgainWithANewPage) {
  (void)OpenGameTab(items, factory, u"http://a/1");
  (void)OpenGameTab(items, factory, u"http://a/2");
  // Removing the tab unloads its page once. The same address then gets a third page, navigated
  // once, at index 1 because index 0 is gone.
  ASSERT_TRUE(items.Remove(ctl::IndexArg(std::int32_t{0}), true));
  EXPECT_EQ(factory.pages[0]->page.unloads, 1);
  EXPECT_EQ(OpenGameTab(items, factory, u"http://a/1"), 1);
  EXPECT_EQ(factory.pages.size(), 3u);
  EXPECT_EQ(factory.pages[2]->opened.size(), 1u);
}

TEST_F(OpenGameTabTest, AnEmptyOrBlankAddressOpensNothing) {
  // Addresses of only spaces or tabs count as blank and create no page.
  for (const std::u16string url : {u"", u"   ", u"\t"}) EXPECT_EQ(OpenGameTab(items, factory, url), -1);
  EXPECT_EQ(items.Count(), 0);
  EXPECT_TRUE(factory.pages.empty());
}

}  // namespace
}  // namespace zuvo::player
