#include "client/core/knob_row.h"

#include <gtest/gtest.h>

using namespace zuvo::client;

namespace {
// A picture whose every pixel tells where it came from: 0xTTYYYXXX.
Pixels Tagged(int w, int h, std::uint32_t tag) {
  Pixels p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = (tag << 24) | (static_cast<std::uint32_t>(y) << 12) | x;
  return p;
}
std::uint32_t At(const Pixels& p, int rowWidth, int x, int y) { return p[y * rowWidth + x]; }
}  // namespace

TEST(KnobRow, RowRectSpansTheKnobs) {
  EXPECT_EQ(KnobRowRect(3), (GridRect{285, 529, 285 + 54, 547}));
  EXPECT_EQ(KnobRowRect(kVisibleKnobs).right, KnobRect(kVisibleKnobs - 1).right);
}

TEST(KnobRow, EachKnobShowsItsStatesCellOverTheBackground) {
  const Pixels bg = Tagged(801, 589, 0x01), sprite = Tagged(4 * kKnobSize, kKnobSize, 0x02);
  const std::vector<int> states{0, 1, 2, 3};
  const Pixels row = ComposeKnobRow({801, 589, &bg}, {4 * kKnobSize, kKnobSize, &sprite}, states, 0xABCDEF);
  const int w = KnobRowRect(4).Width();
  ASSERT_EQ(row.size(), static_cast<size_t>(w) * kKnobSize);
  for (int k = 0; k < 4; ++k) {
    for (auto [x, y] : {std::pair{0, 0}, std::pair{17, 17}, std::pair{5, 9}}) {
      // The same pixel the full redraw's cell copy puts there.
      EXPECT_EQ(At(row, w, k * kKnobSize + x, y), sprite[y * 4 * kKnobSize + KnobCellX(states[k]) + x]) << k;
    }
  }
}

TEST(KnobRow, WithoutAKnobPictureShownKnobsAreSquaresOnTheBackground) {
  const Pixels bg = Tagged(801, 589, 0x01);
  const Pixels row = ComposeKnobRow({801, 589, &bg}, {}, {0, 2, 3}, 0);
  const int w = KnobRowRect(3).Width();
  // A hidden knob and every knob's margin show the page's background there.
  EXPECT_EQ(At(row, w, 9, 9), bg[(529 + 9) * 801 + 285 + 9]);
  EXPECT_EQ(At(row, w, kKnobSize + 1, 1), bg[(529 + 1) * 801 + 285 + kKnobSize + 1]);
  EXPECT_EQ(At(row, w, kKnobSize + 9, 9), PlainKnobColour(2));
  EXPECT_EQ(At(row, w, 2 * kKnobSize + 9, 9), PlainKnobColour(3));
}

TEST(KnobRow, WithoutABackgroundPictureThePlainFillShows) {
  const Pixels row = ComposeKnobRow({}, {}, {0, 0}, 0x123456);
  for (std::uint32_t p : row) EXPECT_EQ(p, 0x123456u);
  // A background smaller than the page leaves the rest to the fill.
  const Pixels small = Tagged(300, 540, 0x01);
  const Pixels part = ComposeKnobRow({300, 540, &small}, {}, {0, 0}, 0x123456);
  const int w = KnobRowRect(2).Width();
  EXPECT_EQ(At(part, w, 0, 0), small[529 * 300 + 285]);
  EXPECT_EQ(At(part, w, 20, 0), 0x123456u);
  EXPECT_EQ(At(part, w, 0, 15), 0x123456u);
}
