/*
 * Drives CTabItems through FakeStrip, with a Journal recording page and strip calls in order and
 * FakeWindowOps recording window calls plus the last style, position and flags. The fixture builds
 * pages, fills three keyed tabs and reads errors as AppException numbers. Tests cover where Add
 * inserts and what it rejects before touching a page, and lookup by position, key, form or item.
 * They also cover removal with the strip's consent, clearing, releasing a page to the screen, and
 * repainting on setters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fakes.h"
#include "zuvo/app_error.h"

namespace ctl::test {
namespace {

class TabItemsTest : public ::testing::Test {
 protected:
  FakeWindowOps ops;
  Journal journal;
  // Members are destroyed in reverse order, so strip, declared after pages, goes first, and its
  // items unload pages that still exist.
  std::vector<std::unique_ptr<FakePage>> pages;  // outlive the list that unloads them
  FakeStrip strip{journal, ops};

  FakePage& Page(const std::string& name) {
    // Each page gets a distinct number: 100 plus its position in pages.
    pages.push_back(std::make_unique<FakePage>(journal, name, 100 + pages.size()));
    return *pages.back();
  }
  // Three tabs "a", "b", "c" keyed "A", "B", "C".
  void AddThree() {
    for (const char* n : {"a", "b", "c"}) {
      // Subtracting 32 turns the ASCII lower-case letter into its upper-case key.
      std::string upper(1, static_cast<char>(n[0] - 32));
      strip.items.Add(u"tab", Page(n), std::u16string(upper.begin(), upper.end()));
    }
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const auto& item : strip.items.Items()) names.push_back(static_cast<FakePage*>(item->Form())->name);
    return names;
  }
  // Returns the number of the AppException the call raises, or 0 when the call returns normally.
  static std::uint32_t ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const zuvo::AppException& e) {
      return e.error().number;
    }
    return 0;
  }
};

TEST_F(TabItemsTest, AddInitialisesTwiceTellsTheStripAndActivatesIt) {
  FakePage& page = Page("p");
  EXPECT_TRUE(strip.items.Add(u"Caption", page));
  // Add initialises the page twice, with a strip redraw between, before the strip learns of the
  // new form and item.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Initialize p", "strip.Redraw", "Initialize p",
                                                     "strip.ChangeForm", "strip.Add"}));
  EXPECT_EQ(ops.calls.front(), "GetStyle");
  EXPECT_EQ(ops.calls.back(), "SetActiveWindow");
  ASSERT_EQ(strip.items.Count(), 1);
  // The item keeps the style read by the first window call, GetStyle.
  EXPECT_EQ(strip.items.Item(0)->SavedStyle(), ops.style);
  EXPECT_EQ(strip.items.Item(0)->Caption(), u"Caption");
  // The page points back at the item that now holds it.
  EXPECT_EQ(page.item, strip.items.Item(0));
}

struct IndexCase {
  const char* name;
  IndexArg index;
  std::vector<std::string> order;  // after adding "n" to a, b, c
};

TEST_F(TabItemsTest, AddIndexTable) {
  const std::vector<IndexCase> cases = {
      {"missing", IndexArg{}, {"a", "b", "c", "n"}},
      {"count", IndexArg{std::int32_t{3}}, {"a", "b", "c", "n"}},
      {"zero", IndexArg{std::int32_t{0}}, {"n", "a", "b", "c"}},
      {"text 2", IndexArg{std::u16string(u"2")}, {"a", "b", "n", "c"}},
      {"2.5 halves to even", IndexArg{2.5}, {"a", "b", "n", "c"}},
      {"1.5 halves to even", IndexArg{1.5}, {"a", "b", "n", "c"}},
      {"0.5 halves to even", IndexArg{0.5}, {"n", "a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clear gives every case the same starting list a, b, c.
    strip.items.Clear();
    AddThree();
    // The new page goes in with no key and the case's index.
    strip.items.Add(u"new", Page("n"), IndexArg{}, c.index);
    EXPECT_EQ(Order(), c.order);
  }
}

TEST_F(TabItemsTest, BadIndexRaisesBeforeTouchingThePage) {
  const std::vector<std::pair<IndexArg, std::uint32_t>> cases = {
      {IndexArg{std::int32_t{-1}}, 9u}, {IndexArg{std::int32_t{4}}, 9u}, {IndexArg{3.5}, 9u},
      {IndexArg{std::u16string(u"abc")}, 5u}, {IndexArg{std::u16string(u"")}, 5u}};
  AddThree();
  for (const auto& [index, number] : cases) {
    journal.lines.clear();
    ops.calls.clear();
    FakePage& page = Page("x");
    EXPECT_EQ(ErrorOf([&] { strip.items.Add(u"x", page, IndexArg{}, index); }), number);
    // The index is checked before the page is initialised or embedded and before any window call
    // is made.
    EXPECT_TRUE(journal.lines.empty()) << "the page was initialised or embedded";
    EXPECT_TRUE(ops.calls.empty());
    EXPECT_EQ(strip.items.Count(), 3);
  }
}

TEST_F(TabItemsTest, DuplicateKeyInAnotherCaseIsRefused) {
  AddThree();
  journal.lines.clear();
  // Keys compare without regard to case, so "b" clashes with "B" and the page is not added.
  EXPECT_EQ(ErrorOf([&] { strip.items.Add(u"x", Page("x"), std::u16string(u"b")); }), kErrDuplicateKey);
  EXPECT_EQ(strip.items.Count(), 3);
  EXPECT_EQ(journal.Count("strip.Add"), 0u);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(TabItemsTest, FindItemTable) {
  EXPECT_EQ(strip.items.FindItem(std::int32_t{0}), -1) << "empty list";
  FakePage& a = Page("a");
  FakePage& b = Page("b");
  strip.items.Add(u"a", a, std::u16string(u"Home"));
  strip.items.Add(u"b", b, std::u16string(u"1"));
  CTabItem* second = strip.items.Item(1).get();
  FakePage stranger(journal, "s", 999);
  struct Case { const char* name; IndexArg index; std::int32_t want; };
  // Text is only ever a key, never a position, while numbers are positions counted from 0 and
  // doubles round half to even. Any miss yields -1 instead of an error.
  const std::vector<Case> cases = {
      {"key other case", std::u16string(u"hOmE"), 0},
      {"text is a key", std::u16string(u"1"), 1},
      {"text number without key", std::u16string(u"0"), -1},
      {"number 2 on two items", std::int32_t{2}, -1},
      {"number 1", std::int32_t{1}, 1},
      {"double 0.5 -> 0", 0.5, 0},
      {"negative", std::int32_t{-1}, -1},
      {"page form", static_cast<ITabForm*>(&b), 1},
      {"unknown form", static_cast<ITabForm*>(&stranger), -1},
      {"item object", second, 1},
      {"missing", IndexArg{}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(strip.items.FindItem(c.index), c.want) << c.name;
}

TEST_F(TabItemsTest, ItemByPositionAndKey) {
  AddThree();
  // Item answers nullptr for a position out of range but raises kErrUnknownKey for an unknown key.
  EXPECT_EQ(strip.items.Item(std::int32_t{5}), nullptr);
  EXPECT_EQ(strip.items.Item(std::int32_t{-1}), nullptr);
  EXPECT_EQ(strip.items.Item(std::u16string(u"c")), strip.items.Item(2));
  EXPECT_EQ(ErrorOf([&] { (void)strip.items.Item(std::u16string(u"nokey")); }), kErrUnknownKey);
}

TEST_F(TabItemsTest, RefusedRemoveLeavesEverything) {
  AddThree();
  journal.lines.clear();
  strip.allowRemove = false;
  EXPECT_FALSE(strip.items.Remove(std::int32_t{1}, true));
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));
  // When the strip refuses, Remove answers false after only asking, and the page is not unloaded.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"strip.BeforeRemove 1"}));
  EXPECT_EQ(pages[1]->unloads, 0);
}

TEST_F(TabItemsTest, RemoveWithUnloadTellsTheStripFirst) {
  AddThree();
  journal.lines.clear();
  EXPECT_TRUE(strip.items.Remove(std::u16string(u"B"), true));
  // The strip is asked, then told, before the page unloads; a missing key makes Remove answer
  // false without raising.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"strip.BeforeRemove 1", "strip.Remove 1", "Unload b"}));
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(strip.items.FindItem(std::u16string(u"B")), -1) << "the key left with the item";
  EXPECT_FALSE(strip.items.Remove(std::u16string(u"zzz")));
}

TEST_F(TabItemsTest, ClearUnloadsEachPageOnceAndAnswersFalse) {
  AddThree();
  journal.lines.clear();
  // Clear answers false even after emptying the list.
  EXPECT_FALSE(strip.items.Clear());
  EXPECT_EQ(strip.items.Count(), 0);
  for (const auto& page : pages) EXPECT_EQ(page->unloads, 1) << page->name;
  EXPECT_EQ(journal.Count("strip.Clear"), 0u) << "the strip is not told";
  // A second Clear finds nothing, so no page is unloaded twice.
  EXPECT_FALSE(strip.items.Clear());
  for (const auto& page : pages) EXPECT_EQ(page->unloads, 1);
}

TEST_F(TabItemsTest, AnItemUnloadsItsPageWhenItGoesAway) {
  FakePage& page = Page("p");
  {
    // This is the only reference to the item, and it ends with the block, which is what unloads
    // the page.
    auto item = std::make_shared<CTabItem>();
    item->SetForm(page);  // no owner: nothing else is called
  }
  EXPECT_EQ(page.unloads, 1);
}

TEST_F(TabItemsTest, ReleaseFormCentresThePageAndClearsCaptionBits) {
  AddThree();
  ops.calls.clear();
  ops.rect = {10, 10, 311, 211};  // 301 x 201 on 1024 x 768: x 361.5 -> 362, y 283.5 -> 284
  // ReleaseForm takes the page off the list and answers false.
  EXPECT_FALSE(strip.items.ReleaseForm(std::int32_t{1}));
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "c"}));
  // The page is detached from its parent, its style loses the 0xC40000 bits, and it is centred on
  // the screen and redrawn without being unloaded.
  EXPECT_EQ(ops.calls, (std::vector<std::string>{"SetParent 0", "SetStyle", "SetWindowPos", "RedrawWindow"}));
  EXPECT_EQ(ops.lastStyle, ops.style & ~0xC40000);
  EXPECT_EQ(ops.lastPos, (Point{362, 284}));
  EXPECT_EQ(ops.lastFlags, 0x61u);
  EXPECT_EQ(pages[1]->unloads, 0);
  EXPECT_NE(pages[1]->item, nullptr) << "the page keeps its item";
}

TEST_F(TabItemsTest, ReleaseFormInThePlayerKeepsTheStyle) {
  // The player variant keeps the saved style when releasing the page.
  CTabItems items(ops, kPlayerVariant);
  items.SetOwner(&strip);
  items.Add(u"p", Page("p"));
  items.ReleaseForm(std::int32_t{0});
  EXPECT_EQ(ops.lastStyle, ops.style);
}

TEST_F(TabItemsTest, ReleaseFormRefusedLeavesThePageInTheStrip) {
  AddThree();
  ops.calls.clear();
  strip.allowRemove = false;
  EXPECT_FALSE(strip.items.ReleaseForm(std::int32_t{0}));
  EXPECT_EQ(strip.items.Count(), 3);
  // A refused release makes no window call and keeps all three tabs.
  EXPECT_TRUE(ops.calls.empty());
}

TEST_F(TabItemsTest, SettersRepaintTheStrip) {
  AddThree();
  journal.lines.clear();
  auto item = strip.items.Item(0);
  item->SetCaption(u"x");
  item->SetHideButton(true);
  item->SetLockSize(true);
  // The caption, hide-button and lock-size changes each redraw the strip once.
  EXPECT_EQ(journal.Count("strip.Redraw"), 3u);
  strip.items.SetSelected(2);
  EXPECT_EQ(strip.items.Selected(), 2);
}

}  // namespace
}  // namespace ctl::test
