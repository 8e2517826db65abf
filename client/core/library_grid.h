#pragma once
// The game-library grid without any window: tiles of a list (with the
// "更多游戏" tile), paging, the geometry of pictures, captions and page knobs,
// the hover and click tests, and LoWord/HiWord of a mouse message parameter.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::client {

// mdlCommon: LoWord is the signed remainder; HiWord divides and rounds halves
// to even (so it is y + 1 for x >= 32768). Used only for this page's pointer.
std::int32_t LoWord(std::int32_t value);
std::int32_t HiWord(std::int32_t value);

struct GridRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  // Right and bottom edges are outside, as the platform's PtInRect.
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const GridRect&) const = default;
};

inline constexpr int kTilesPerPage = 20;
inline constexpr int kTileColumns = 5;
inline constexpr int kTileSize = 74;
inline constexpr int kKnobSize = 18;
// Knobs run from x 285 in steps of 18; the page is 791 px wide, so 28 fit.
inline constexpr int kPageWidth = 791;
inline constexpr int kVisibleKnobs = (kPageWidth - 285) / kKnobSize;
inline constexpr std::u16string_view kMoreGamesName = u"更多游戏";

// DrawText flags of a tile caption: centred, word break, edit-control line
// breaking, word ellipsis, and no prefix (an "&" in a game name is drawn).
inline constexpr unsigned kTileCaptionFormat = 0x42011 | 0x800;

GridRect TilePictureRect(int slot);
GridRect TileCaptionRect(int slot);
GridRect KnobRect(int knob);
inline int KnobCellX(int state) { return state * kKnobSize; }

struct LibraryTile {
  std::u16string name;  // the stored (decoded) name: the key of every look-up
  bool moreGames = false;
};

enum class HitKind { None, Knobs, Tile };
struct HitResult {
  HitKind kind = HitKind::None;
  int index = -1;     // knob index, or slot on the current page (-1: none changed)
  bool over = false;  // pointer over a knob or tile picture
  bool operator==(const HitResult&) const = default;
};

// What one pointer move changed. A move straight from one tile onto another,
// or between a tile and a knob, changes two things at once: each must be
// redrawn, or a tile keeps its hover wash.
struct HoverChange {
  bool knobsChanged = false;   // redraw the knob row
  std::vector<int> tileSlots;  // redraw these slots of the current page, in slot order
  bool over = false;           // pointer over a knob or tile picture
  bool operator==(const HoverChange&) const = default;
};

class LibraryGrid {
 public:
  // A new list: the "更多游戏" tile is added below 20 games; page 0 is shown.
  void Load(const std::vector<std::u16string>& gameNames);

  int TileCount() const { return static_cast<int>(tiles_.size()); }
  int PageCount() const { return (TileCount() + kTilesPerPage - 1) / kTilesPerPage; }
  int CurrentPage() const { return currentPage_; }
  // Tiles on the current page (the last page may hold fewer).
  int TilesOnPage(int page) const;
  const LibraryTile& Tile(int number) const { return tiles_.at(number - 1); }  // 1-based
  int TileNumber(int slot) const { return currentPage_ * kTilesPerPage + slot + 1; }
  const std::vector<LibraryTile>& Tiles() const { return tiles_; }

  // Knob i shows page FirstKnobPage() + i; with many pages the row slides so
  // the current page stays in view and every page stays reachable.
  int FirstKnobPage() const { return firstKnobPage_; }
  int KnobCount() const { return kVisibleKnobs; }
  int KnobState(int knob) const { return knobStates_.at(knob); }
  int TileState(int slot) const { return tileStates_.at(slot); }
  int KnobPage(int knob) const { return firstKnobPage_ + knob; }
  bool KnobExists(int knob) const { return knob >= 0 && knob < kVisibleKnobs && KnobPage(knob) < PageCount(); }

  void SetCurrentPage(int page);

  HoverChange HoverTest(int x, int y);
  HitResult ClickTest(int x, int y);
  // Pointer over a current-page tile picture or an existing page's knob.
  bool OverHotSpot(int x, int y) const;

 private:
  void InitKnobs();
  std::vector<LibraryTile> tiles_;
  int currentPage_ = 0;
  int firstKnobPage_ = 0;
  std::vector<int> knobStates_ = std::vector<int>(kVisibleKnobs, 0);
  std::vector<int> tileStates_ = std::vector<int>(kTilesPerPage, 0);
};

// Tooltip text of a knob's page p (1-based): "第" p "页".
std::u16string KnobTip(int page1);

// 74x74 tile composition in 32-bit BGRA (premultiplied), row 0 at the top.
using Pixels = std::vector<std::uint32_t>;
// thumbnail: 74x74 opaque picture (may be empty = no picture);
// bed: 74x74 premultiplied with per-pixel alpha (may be empty).
Pixels ComposeTile(const Pixels& thumbnail, const Pixels& bed, bool hot);

}  // namespace zuvo::client
