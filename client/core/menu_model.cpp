/*
 * Describes the two owner-drawn menus as data. The row tables feed BuildMenuItems, and
 * MenuRegistry keeps the last build and its flags for lookups by id. DispatchMenuCommand maps an
 * id back through the same row offsets, and MenuDrawPlan turns one item's state into drawing
 * operations. The dispatch cases depend on the table order, so the tables and the switches must
 * change together.
 */
#include "client/core/menu_model.h"

namespace zuvo::client {

namespace {
struct Row { const char16_t* caption; MenuIcon icon; };

// An empty caption is a separator, and separators take ids too.
const Row kMainRows[] = {
    {u"设置", MenuIcon::Settings}, {u"", MenuIcon::None}, {u"帮助建议(H)", MenuIcon::Help},
    {u"官方网站", MenuIcon::None}, {u"检测更新", MenuIcon::None}, {u"关于我们", MenuIcon::None},
    {u"", MenuIcon::None},       {u"安全退出(X)", MenuIcon::Exit}};
const Row kTileRows[] = {
    {u"游戏介绍", MenuIcon::Lookup}, {u"", MenuIcon::None}, {u"收藏游戏", MenuIcon::None},
    {u"取消收藏", MenuIcon::None},   {u"", MenuIcon::None}, {u"删除游戏", MenuIcon::Delete}};
}  // namespace

std::vector<MenuItemDef> BuildMenuItems(MenuKind kind) {
  std::vector<MenuItemDef> items;
  auto add = [&](const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      MenuItemDef s;
      // Ids follow the row index, separators included: "安全退出(X)" at main index 7 gets 107.
      s.id = kFirstMenuId + static_cast<int>(i);
      s.caption = rows[i].caption;
      s.height = s.caption.empty() ? kMenuSeparatorHeight : kMenuTextHeight;
      s.icon = rows[i].icon;
      items.push_back(std::move(s));
    }
  };
  if (kind == MenuKind::Main) add(kMainRows, std::size(kMainRows));
  else add(kTileRows, std::size(kTileRows));
  return items;
}

const std::vector<clsTopMenu>& MenuRegistry::Build(MenuKind kind) {
  // After a build exactly one flag is true and the other is cleared.
  mainActive_ = kind == MenuKind::Main;
  gameActive_ = kind == MenuKind::Tile;
  // Clearing invalidates references and Find pointers from the previous build.
  items_.clear();
  for (auto& s : BuildMenuItems(kind)) items_.push_back(clsTopMenu{std::move(s)});
  return items_;
}

const clsTopMenu* MenuRegistry::Find(int id) const {
  for (const auto& item : items_)
    if (item.def.id == id) return &item;
  return nullptr;
}

MenuCommand DispatchMenuCommand(bool gameMenuActive, bool mainMenuActive, std::uint32_t wParam) {
  // A notification code in the high word makes the offset fall outside both tables.
  const std::int64_t offset = static_cast<std::int64_t>(wParam) - kFirstMenuId;
  // The tile menu is checked first, so with both flags set, offset 7 gives None instead of Quit.
  if (gameMenuActive) {
    switch (offset) {
      case 0: return MenuCommand::GameIntroduce;
      case 2: return MenuCommand::FavoriteRun;
      case 3: return MenuCommand::FavoriteDel;
      case 5: return MenuCommand::ImageDel;
      default: return MenuCommand::None;
    }
  }
  if (mainMenuActive) {
    switch (offset) {
      case 0: return MenuCommand::Settings;
      case 2: return MenuCommand::Help;
      case 3: return MenuCommand::HomeSite;
      case 4: return MenuCommand::CheckUpdate;
      case 5: return MenuCommand::About;
      case 7: return MenuCommand::Quit;
      default: return MenuCommand::None;
    }
  }
  return MenuCommand::None;
}

std::vector<MenuDrawOp> MenuDrawPlan(const PlanRect& r, bool highlighted, const std::u16string& caption,
                                     bool hasIcon, bool enabled) {
  std::vector<MenuDrawOp> ops;
  const bool separator = caption.empty();
  const auto textKind = enabled ? MenuDrawOp::Text : MenuDrawOp::DisabledText;
  if (!highlighted) {
    // The left strip's right edge is the fixed x 24, not offset from r.left; the text-area fill
    // starts at that same x.
    ops.push_back({MenuDrawOp::Fill, {r.left, r.top, 24, r.bottom}, 0, 0, kMenuColors[5], {}});
    ops.push_back({MenuDrawOp::Fill, {24, r.top, r.right, r.bottom}, 0, 0, kMenuColors[2], {}});
    if (separator) {
      ops.push_back({MenuDrawOp::Line, {24, r.top + 2, r.right, r.top + 2}, 0, 0, kMenuColors[6], {}});
      return ops;
    }
    if (hasIcon) ops.push_back({MenuDrawOp::Icon, {}, 4, r.top + 3, 0, {}});
    ops.push_back({textKind, {}, 33, r.top + 5, kMenuColors[4], caption});
    return ops;
  }
  // A highlighted separator draws nothing.
  if (separator) return ops;
  ops.push_back({MenuDrawOp::Fill, r, 0, 0, kMenuColors[1], {}});
  // A highlighted item is filled and framed over its whole rect, with text in colour [3]. A
  // disabled item changes only the op kind, not the colour.
  ops.push_back({MenuDrawOp::Frame, r, 0, 0, kMenuColors[0], {}});
  if (hasIcon) ops.push_back({MenuDrawOp::Icon, {}, 4, r.top + 3, 0, {}});
  ops.push_back({textKind, {}, 33, r.top + 5, kMenuColors[3], caption});
  return ops;
}

}  // namespace zuvo::client
