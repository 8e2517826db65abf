/*
 * Tests menu building, dispatch and drawing. MenuRegistry builds the main or tile menu and
 * remembers which one was built last. DispatchMenuCommand turns an item id into a command
 * according to that active menu. MenuDrawPlan lists the fill, frame, icon, line and text
 * operations for one item's rectangle.
 */
#include "client/core/menu_model.h"

#include <gtest/gtest.h>

using namespace zuvo::client;

// Building twice yields the same eight ids, 100 to 107, so lookups by id stay valid. Each item is
// 131 px wide, separators are 5 px high and other items 24 px.
TEST(MenuModel, MainMenuRebuiltKeepsIds100To107) {
  MenuRegistry reg;
  for (int round = 0; round < 2; ++round) {
    const auto& items = reg.Build(MenuKind::Main);
    ASSERT_EQ(items.size(), 8u);
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].def.id, 100 + static_cast<int>(i));
      EXPECT_EQ(items[i].def.width, 131);
      EXPECT_EQ(items[i].def.height, items[i].def.IsSeparator() ? 5 : 24);
    }
  }
  EXPECT_TRUE(reg.Find(101)->def.IsSeparator());
  EXPECT_TRUE(reg.Find(106)->def.IsSeparator());
  EXPECT_EQ(reg.Find(107)->def.caption, u"安全退出(X)");
  EXPECT_EQ(reg.Find(107)->def.icon, MenuIcon::Exit);
  EXPECT_EQ(reg.Find(108), nullptr);  // a measure for an unknown id changes nothing
  EXPECT_TRUE(reg.MainMenuActive());
  EXPECT_FALSE(reg.GameMenuActive());
}

// The tile menu has six items, with the separator at index 4.
TEST(MenuModel, TileMenuItems) {
  const auto items = BuildMenuItems(MenuKind::Tile);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].caption, u"游戏介绍");
  EXPECT_EQ(items[0].icon, MenuIcon::Lookup);
  EXPECT_EQ(items[5].caption, u"删除游戏");
  EXPECT_EQ(items[5].icon, MenuIcon::Delete);
  EXPECT_TRUE(items[4].IsSeparator());
}

// Separator ids map to None. 106 and 107 mean nothing for the tile menu. 0x10064 is 65536+100: its
// low word is 100, yet it maps to None. With neither menu active every id maps to None.
TEST(MenuModel, DispatchTable) {
  struct Case { bool tile, main; std::uint32_t w; MenuCommand want; };
  const Case cases[] = {
      {true, false, 100, MenuCommand::GameIntroduce}, {true, false, 102, MenuCommand::FavoriteRun},
      {true, false, 103, MenuCommand::FavoriteDel},   {true, false, 105, MenuCommand::ImageDel},
      {true, false, 101, MenuCommand::None},          {true, false, 104, MenuCommand::None},
      {true, false, 107, MenuCommand::None},
      {false, true, 100, MenuCommand::Settings},      {false, true, 102, MenuCommand::Help},
      {false, true, 103, MenuCommand::HomeSite},      {false, true, 104, MenuCommand::CheckUpdate},
      {false, true, 105, MenuCommand::About},         {false, true, 107, MenuCommand::Quit},
      {false, true, 101, MenuCommand::None},          {false, true, 106, MenuCommand::None},
      {false, true, 0x10064, MenuCommand::None},      {false, true, 99, MenuCommand::None},
      {false, false, 100, MenuCommand::None},
  };
  for (const auto& c : cases) EXPECT_EQ(DispatchMenuCommand(c.tile, c.main, c.w), c.want) << c.w;
}

// The same id 105 means ImageDel after the tile menu is built and About after the main menu, so
// dispatch must use the last built menu.
TEST(MenuModel, LastBuiltMenuDecidesDispatch) {
  MenuRegistry reg;
  reg.Build(MenuKind::Tile);
  EXPECT_EQ(DispatchMenuCommand(reg.GameMenuActive(), reg.MainMenuActive(), 105), MenuCommand::ImageDel);
  reg.Build(MenuKind::Main);
  EXPECT_EQ(DispatchMenuCommand(reg.GameMenuActive(), reg.MainMenuActive(), 105), MenuCommand::About);
}

// An empty caption with the second flag set draws nothing. A separator draws three operations
// ending in a line at left 24 and top 26, two below its top. A hot item gets a blue fill and
// frame, an icon at top+3 and white text at x 33, top+5. A plain item gets a light strip up to x
// 24, white, and dark text. Clearing the last flag ends with disabled text.
TEST(MenuModel, DrawPlans) {
  const PlanRect r{0, 48, 131, 72};
  EXPECT_TRUE(MenuDrawPlan(r, true, u"", false, true).empty());

  auto sep = MenuDrawPlan({0, 24, 131, 29}, false, u"", false, true);
  ASSERT_EQ(sep.size(), 3u);
  EXPECT_EQ(sep[2].kind, MenuDrawOp::Line);
  EXPECT_EQ(sep[2].rect.left, 24);
  EXPECT_EQ(sep[2].rect.top, 26);
  EXPECT_EQ(sep[2].color, Rgb(182, 195, 204));

  auto hot = MenuDrawPlan(r, true, u"设置", true, true);
  ASSERT_EQ(hot.size(), 4u);
  EXPECT_EQ(hot[0].kind, MenuDrawOp::Fill);
  EXPECT_EQ(hot[0].color, Rgb(41, 140, 211));
  EXPECT_EQ(hot[1].kind, MenuDrawOp::Frame);
  EXPECT_EQ(hot[1].color, Rgb(41, 140, 211));
  EXPECT_EQ(hot[2].kind, MenuDrawOp::Icon);
  EXPECT_EQ(hot[2].y, 51);
  EXPECT_EQ(hot[3].kind, MenuDrawOp::Text);
  EXPECT_EQ(hot[3].x, 33);
  EXPECT_EQ(hot[3].y, 53);
  EXPECT_EQ(hot[3].color, Rgb(255, 255, 255));

  auto plain = MenuDrawPlan(r, false, u"官方网站", false, true);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[0].color, Rgb(245, 246, 245));
  EXPECT_EQ(plain[0].rect.right, 24);
  EXPECT_EQ(plain[1].color, Rgb(255, 255, 255));
  EXPECT_EQ(plain[2].color, Rgb(35, 35, 35));

  auto disabled = MenuDrawPlan(r, false, u"官方网站", false, false);
  EXPECT_EQ(disabled.back().kind, MenuDrawOp::DisabledText);
}
