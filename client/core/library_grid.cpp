/*
 * Keeps the library page's state without a window. Load builds the tile list and shows page 0, and
 * SetCurrentPage picks the page and the slice of pages the knob row shows. HoverTest and ClickTest
 * update the per-knob and per-tile states from pointer positions in page coordinates. Knob states
 * are 0 hidden, 1 other page, 2 current and 3 hot; tile states are 0 plain and 1 hot. The free
 * functions give the fixed geometry of tiles and knobs, split a mouse parameter, and compose a
 * tile's pixels.
 */
#include "client/core/library_grid.h"

#include <algorithm>
#include <cmath>

namespace zuvo::client {

// This is a plain signed remainder: -1 stays -1 and 70000 gives 4464.
std::int32_t LoWord(std::int32_t value) { return value % 65536; }

std::int32_t HiWord(std::int32_t value) {
  // nearbyint rounds to the nearest value, halves to even, in the default mode: 3*65536 + 40000
  // gives 3.61, so 4; 32768 gives 0.5, so 0.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(value) / 65536.0));
}

GridRect TilePictureRect(int slot) {
  const int row = slot / kTileColumns, col = slot % kTileColumns;
  // Tiles sit on a 116 by 121 px pitch; slot 7 is row 1, column 2, so its left is 264 and its top
  // 151.
  const int left = 32 + 116 * col, top = 30 + 121 * row;
  return {left, top, left + kTileSize, top + kTileSize};
}

GridRect TileCaptionRect(int slot) {
  const int row = slot / kTileColumns, col = slot % kTileColumns;
  const int left = 37 + 116 * col, top = 111 + 121 * row;
  return {left, top, left + 64, top + 25};
}

GridRect KnobRect(int knob) {
  const int left = 285 + kKnobSize * knob;
  return {left, 529, left + kKnobSize, 547};
}

void LibraryGrid::Load(const std::vector<std::u16string>& gameNames) {
  tiles_.clear();
  for (const auto& n : gameNames) tiles_.push_back({n, false});
  // Only a list of fewer than 20 games gets the extra tile. An empty list therefore still has one
  // tile and one page, and 20 or more games get none.
  if (tiles_.size() < static_cast<size_t>(kTilesPerPage)) tiles_.push_back({std::u16string(kMoreGamesName), true});
  std::fill(tileStates_.begin(), tileStates_.end(), 0);
  SetCurrentPage(0);
}

int LibraryGrid::TilesOnPage(int page) const {
  if (page < 0 || page >= PageCount()) return 0;
  if (page < PageCount() - 1) return kTilesPerPage;
  // With 45 tiles, pages 0 and 1 hold 20 each and page 2 holds 5.
  return TileCount() - (PageCount() - 1) * kTilesPerPage;
}

void LibraryGrid::SetCurrentPage(int page) {
  currentPage_ = std::clamp(page, 0, std::max(0, PageCount() - 1));
  // With more pages than knobs the row slides to keep the current page in
  // its middle, so every page stays reachable by repeated clicks.
  const int maxFirst = std::max(0, PageCount() - kVisibleKnobs);
  // With 40 pages and page 30, maxFirst is 12 and 30 - 14 = 16 clamps to 12, so the knobs show
  // pages 12..39. Page 20 gives a first page of 6, with the current page at knob 14.
  firstKnobPage_ = std::clamp(currentPage_ - kVisibleKnobs / 2, 0, maxFirst);
  std::fill(tileStates_.begin(), tileStates_.end(), 0);
  InitKnobs();
}

void LibraryGrid::InitKnobs() {
  for (int i = 0; i < kVisibleKnobs; ++i)
    knobStates_[i] = !KnobExists(i) ? 0 : (KnobPage(i) == currentPage_ ? 2 : 1);
}

HoverChange LibraryGrid::HoverTest(int x, int y) {
  HoverChange result;
  for (int i = 0; i < kVisibleKnobs; ++i) {
    const int old = knobStates_[i];
    if (KnobExists(i)) {
      if (KnobRect(i).Contains(x, y)) {
        knobStates_[i] = 3;
        result.over = true;
      } else {
        knobStates_[i] = KnobPage(i) == currentPage_ ? 2 : 1;
      }
    } else {
      knobStates_[i] = 0;
    }
    if (knobStates_[i] != old) result.knobsChanged = true;
  }
  // The tiles are tested on every move, also over a knob: a tile left for a
  // knob must lose its wash.
  const int n = TilesOnPage(currentPage_);
  for (int s = 0; s < n; ++s) {
    const int old = tileStates_[s];
    if (TilePictureRect(s).Contains(x, y)) {
      tileStates_[s] = 1;
      result.over = true;
    } else {
      tileStates_[s] = 0;
    }
    if (tileStates_[s] != old) result.tileSlots.push_back(s);
  }
  return result;
}

HitResult LibraryGrid::ClickTest(int x, int y) {
  // Knob pages rise with i, so the first missing knob ends the scan. Knobs before a hit return to
  // rest; knobs after it and all tiles keep their states.
  for (int i = 0; i < kVisibleKnobs && KnobExists(i); ++i) {
    if (KnobRect(i).Contains(x, y)) {
      knobStates_[i] = 2;
      return {HitKind::Knobs, i, true};
    }
    knobStates_[i] = KnobPage(i) == currentPage_ ? 2 : 1;
  }
  const int n = TilesOnPage(currentPage_);
  for (int s = 0; s < n; ++s) {
    if (TilePictureRect(s).Contains(x, y)) {
      tileStates_[s] = 1;
      return {HitKind::Tile, s, true};
    }
    // A tile hit returns at once with state 1. With no hit, every tested knob and tile is back at
    // rest and the default result (None, -1, not over) comes back.
    tileStates_[s] = 0;
  }
  return {};
}

bool LibraryGrid::OverHotSpot(int x, int y) const {
  for (int i = 0; i < kVisibleKnobs; ++i)
    if (KnobExists(i) && KnobRect(i).Contains(x, y)) return true;
  const int n = TilesOnPage(currentPage_);
  for (int s = 0; s < n; ++s)
    if (TilePictureRect(s).Contains(x, y)) return true;
  return false;
}

std::u16string KnobTip(int page1) {
  std::u16string s = u"第";
  // to_string yields only ASCII digits (and '-'), so widening each char is exact: 12 gives "第12页".
  for (char c : std::to_string(page1)) s.push_back(static_cast<char16_t>(c));
  s += u"页";
  return s;
}

namespace {
inline std::uint32_t Channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }
// Premultiplied "over" with a source constant alpha, as AlphaBlend computes it.
std::uint32_t Over(std::uint32_t dst, std::uint32_t src, std::uint32_t constAlpha, bool perPixel) {
  // In per-pixel mode the source's own alpha is scaled by constAlpha; otherwise constAlpha alone
  // is the coverage.
  const std::uint32_t srcA = perPixel ? Channel(src, 24) * constAlpha / 255 : constAlpha;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const std::uint32_t s = Channel(src, shift) * constAlpha / 255;
    const std::uint32_t d = Channel(dst, shift);
    // Each of the four channels, alpha included, is the scaled source plus the uncovered part of
    // the destination, capped at 255. For the hot wash (white at 48) over 200: 48 + 200*207/255 =
    // 210.
    const std::uint32_t v = std::min<std::uint32_t>(255, s + d * (255 - srcA) / 255);
    out |= v << shift;
  }
  return out;
}
}  // namespace

Pixels ComposeTile(const Pixels& thumbnail, const Pixels& bed, bool hot) {
  constexpr int n = kTileSize;
  Pixels buf(n * n, 0);
  // A thumbnail of any other size is skipped, so the bed goes over a transparent, all-zero buffer.
  if (thumbnail.size() == static_cast<size_t>(n * n)) {
    // The thumbnail goes in at (1,1): its last row and column fall outside.
    for (int y = 0; y + 1 < n; ++y)
      for (int x = 0; x + 1 < n; ++x) buf[(y + 1) * n + x + 1] = thumbnail[y * n + x] | 0xFF000000u;
  }
  if (bed.size() == static_cast<size_t>(n * n))
    for (int i = 0; i < n * n; ++i) buf[i] = Over(buf[i], bed[i], 255, true);
  if (hot)
    for (int i = 0; i < n * n; ++i) buf[i] = Over(buf[i], 0xFFFFFFFFu, 48, false);
  return buf;
}

}  // namespace zuvo::client
