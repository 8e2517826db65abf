#pragma once
// The client's two owner-drawn pop-up menus: their item tables, the process-wide
// item list that measuring and drawing look items up in, command dispatch by
// the menu opened last, and the drawing plan of one item (tested without GDI).
#include <cstdint>
#include <string>
#include <vector>

namespace zuvo::client {

inline constexpr int kFirstMenuId = 100;
inline constexpr int kMenuItemWidth = 131;
inline constexpr int kMenuTextHeight = 24;
inline constexpr int kMenuSeparatorHeight = 5;

// Icon slots of the main window's `Pic` array (0 = no icon).
enum class MenuIcon { None = 0, Settings = 1, Help = 2, Exit = 3, Lookup = 4, Delete = 5 };

struct MenuItemDef {
  int id = 0;
  std::u16string caption;  // empty = separator
  int width = kMenuItemWidth;
  int height = kMenuTextHeight;
  MenuIcon icon = MenuIcon::None;
  bool IsSeparator() const { return caption.empty(); }
};

enum class MenuKind { Main, Tile };

// The items of a menu with ids from 100 upward, as built on every opening.
std::vector<MenuItemDef> BuildMenuItems(MenuKind kind);

// `clsTopMenu` state per item, kept from one menu build to the next.
struct clsTopMenu {
  MenuItemDef def;
  bool Enabled = true;
  bool Selected = false;
};

// gMenuItems / gNextMenuID / the two active flags in one object.
class MenuRegistry {
 public:
  // A fresh build of one menu: flags set, old items released, ids from 100.
  const std::vector<clsTopMenu>& Build(MenuKind kind);
  // First item with this id, or nullptr.
  const clsTopMenu* Find(int id) const;
  void Release() { items_.clear(); }
  bool MainMenuActive() const { return mainActive_; }
  bool GameMenuActive() const { return gameActive_; }
  const std::vector<clsTopMenu>& Items() const { return items_; }

 private:
  std::vector<clsTopMenu> items_;
  bool mainActive_ = false;
  bool gameActive_ = false;
};

enum class MenuCommand {
  None,
  GameIntroduce,   // tile: GameRunWebUrl
  FavoriteRun,     // tile
  FavoriteDel,     // tile
  ImageDel,        // tile
  Settings,        // main: MenuSZ
  Help,            // main: MenuHelp
  HomeSite,        // main: MenuWeb
  CheckUpdate,     // main: FUpload
  About,           // main
  Quit,            // main: Menu_Close_Click
};

// MenuCommand(id) by the flags of the menu built last; the tile menu wins.
MenuCommand DispatchMenuCommand(bool gameMenuActive, bool mainMenuActive, std::uint32_t wParam);

// gMenuColors as 0x00BBGGRR (COLORREF order), index 1..7 in the table -> [0..6].
inline constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}
inline constexpr std::uint32_t kMenuColors[7] = {
    Rgb(41, 140, 211), Rgb(41, 140, 211), Rgb(255, 255, 255), Rgb(255, 255, 255),
    Rgb(35, 35, 35),   Rgb(245, 246, 245), Rgb(182, 195, 204)};

struct PlanRect { int left = 0, top = 0, right = 0, bottom = 0; };

struct MenuDrawOp {
  enum Kind { Fill, Frame, Line, Icon, Text, DisabledText } kind = Fill;
  PlanRect rect;          // Fill/Frame: the area; Line: from (left,top) to (right,top)
  int x = 0, y = 0;       // Icon/Text position
  std::uint32_t color = 0;
  std::u16string text;
  bool operator==(const MenuDrawOp&) const = default;
};

// What DrawMenu paints for an item rectangle and state.
std::vector<MenuDrawOp> MenuDrawPlan(const PlanRect& item, bool highlighted, const std::u16string& caption,
                                     bool hasIcon, bool enabled);

}  // namespace zuvo::client
