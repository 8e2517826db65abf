// The skin tree the build painted, checked file by file against the table
// and against what each reader cuts out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "decoded.h"
#include "tools/skin/skin_table.h"

namespace skintest {
namespace {

using skin::Format;
using skin::SkinFile;

std::string HostPath(const std::string& windowsPath) {
  std::string p = windowsPath;
  std::replace(p.begin(), p.end(), '\\', '/');
  return std::string(ZUVO_SKIN_TREE) + "/" + p;
}

Image Load(const std::string& windowsPath) {
  Image image;
  EXPECT_TRUE(Decode(ReadFile(HostPath(windowsPath)), image)) << windowsPath;
  return image;
}

constexpr Rgba kMagenta{255, 0, 255, 255};

bool SameColumn(const Image& image, int a, int b) {
  for (int y = 0; y < image.height; ++y)
    if (!(image.At(a, y) == image.At(b, y))) return false;
  return true;
}

bool SameRect(const Image& image, int ax, int bx, int w, int y0, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = 0; x < w; ++x)
      if (!(image.At(ax + x, y) == image.At(bx + x, y))) return false;
  return true;
}

}  // namespace
}  // namespace skintest

namespace skin {
void PrintTo(const SkinFile& f, std::ostream* os) { *os << f.path; }
}  // namespace skin

namespace skintest {
namespace {

class SkinTree : public testing::TestWithParam<SkinFile> {};

TEST_P(SkinTree, FileHasItsFormatSizeAndSlices) {
  const SkinFile& f = GetParam();
  const std::string path = HostPath(f.path);
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const Bytes bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 16u);
  ASSERT_EQ(f.width % f.slices, 0) << "slices must be equal";

  switch (f.format) {
    case Format::kBmp24:
    case Format::kBmp32Premultiplied: {
      ASSERT_EQ(bytes[0], 'B');
      ASSERT_EQ(bytes[1], 'M');
      EXPECT_EQ(U32(bytes, 14), 40u) << "BITMAPINFOHEADER";
      EXPECT_EQ(U32(bytes, 30), 0u) << "BI_RGB";
      EXPECT_EQ(U16(bytes, 28), f.format == Format::kBmp24 ? 24u : 32u);
      break;
    }
    case Format::kPng:
      ASSERT_EQ(bytes[1], 'P');
      EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
      break;
    case Format::kGif:
    case Format::kGifAnimated: {
      ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
      int w = 0, h = 0;
      const int frames = GifFrames(bytes, w, h);
      EXPECT_EQ(w, f.width);
      EXPECT_EQ(h, f.height);
      if (f.format == Format::kGif) EXPECT_EQ(frames, 1);
      else EXPECT_GE(frames, 8);
      break;
    }
    case Format::kIco:
    case Format::kCur: {
      int type = 0;
      std::vector<IconEntry> entries;
      ASSERT_TRUE(ReadIconDirectory(bytes, type, entries));
      EXPECT_EQ(type, f.format == Format::kIco ? 1 : 2);
      ASSERT_FALSE(entries.empty());
      EXPECT_EQ(entries[0].width, f.width);
      EXPECT_EQ(entries[0].height, f.height);
      for (const auto& e : entries) {
        EXPECT_EQ(e.dibWidth, e.width);
        EXPECT_EQ(e.dibHeight, e.height * 2);
        EXPECT_EQ(e.bitCount, 32);
        if (type == 2) {
          EXPECT_LT(e.hotX, e.width);
          EXPECT_LT(e.hotY, e.height);
        }
      }
      return;  // stb_image does not read icons
    }
  }

  Image image;
  ASSERT_TRUE(Decode(bytes, image));
  EXPECT_EQ(image.width, f.width);
  EXPECT_EQ(image.height, f.height);
  // Every state image of a strip differs from every other one.
  const int sliceW = f.width / f.slices;
  for (int a = 0; a < f.slices; ++a)
    for (int b = a + 1; b < f.slices; ++b)
      EXPECT_FALSE(SameRect(image, a * sliceW, b * sliceW, sliceW, 0, f.height)) << "slices " << a << " and " << b;
  // Magenta means "transparent" only where a reader keys it.
  const bool hasMagenta = std::find(image.pixels.begin(), image.pixels.end(), kMagenta) != image.pixels.end();
  EXPECT_EQ(hasMagenta, f.magentaKey);
}

INSTANTIATE_TEST_SUITE_P(Table, SkinTree, testing::ValuesIn(skin::SkinFiles()),
                         [](const testing::TestParamInfo<SkinFile>& info) {
                           std::string name = std::to_string(info.index) + "_";
                           for (char c : info.param.path.substr(info.param.path.find_last_of('\\') + 1))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(SkinTable, PathsAreUniqueWithoutRegardToCase) {
  std::vector<std::string> seen;
  for (const SkinFile& f : skin::SkinFiles()) {
    std::string lower = f.path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), lower), 0) << f.path;
    seen.push_back(lower);
    EXPECT_EQ(f.path.rfind("Skin\\DefaultSkin\\", 0), 0u) << f.path;
  }
}

// The tab strip cuts cells and close buttons at fixed places; the PNG's
// alpha must show the band through the slopes and the middle of each cell
// must be uniform across, since it is stretched.
struct TabLook {
  const char* png;
  const char* bmp;
  int height, cellW, cellH;
  int cellX[3];
  int closeX[4];
};
constexpr TabLook kLooks[] = {
    {"Skin\\DefaultSkin\\MainMenu.png", "Skin\\DefaultSkin\\MainMenu.bmp", 25, 122, 25, {1, 123, 245}, {367, 379, 391, 403}},
    {"Skin\\DefaultSkin\\PondrixMenu.png", "Skin\\DefaultSkin\\PondrixMenu.bmp", 28, 124, 26, {1, 125, 249}, {373, 385, 397, 409}},
};

TEST(TabSkin, CellsCloseButtonsAndBackgroundColumn) {
  for (const TabLook& look : kLooks) {
    const Image png = Load(look.png);
    const Image bmp = Load(look.bmp);
    ASSERT_EQ(png.height, look.height);
    for (int y = 0; y < look.height; ++y) {
      EXPECT_EQ(png.At(0, y).a, 255) << look.png << " background column row " << y;
      EXPECT_NE(bmp.At(0, y), kMagenta);
    }
    for (int state = 0; state < 3; ++state) {
      const int x0 = look.cellX[state];
      // Corners outside the tab are clear; the body is opaque.
      EXPECT_EQ(png.At(x0, 0).a, 0) << look.png << " state " << state;
      EXPECT_EQ(png.At(x0 + look.cellW - 1, 0).a, 0);
      EXPECT_EQ(png.At(x0 + look.cellW / 2, look.cellH / 2).a, 255);
      EXPECT_EQ(bmp.At(x0, 0), kMagenta) << look.bmp << " state " << state;
      EXPECT_NE(bmp.At(x0 + look.cellW / 2, look.cellH / 2), kMagenta);
      // The stretched middle (between the 14-pixel borders) is uniform.
      for (int x = x0 + 15; x < x0 + look.cellW - 14; ++x) {
        EXPECT_TRUE(SameColumn(png, x0 + 14, x)) << look.png << " state " << state << " column " << x;
      }
    }
    // Cells differ: normal, hovered and selected.
    EXPECT_FALSE(SameRect(png, look.cellX[0], look.cellX[1], look.cellW, 0, look.cellH));
    EXPECT_FALSE(SameRect(png, look.cellX[1], look.cellX[2], look.cellW, 0, look.cellH));
    // Hover and pressed close buttons are solid plates; all four differ.
    for (int k = 0; k < 4; ++k) {
      for (int j = k + 1; j < 4; ++j)
        EXPECT_FALSE(SameRect(png, look.closeX[k], look.closeX[j], 12, 0, 12)) << "close " << k << " vs " << j;
    }
    EXPECT_EQ(png.At(look.closeX[2] + 6, 2).a, 255);
    EXPECT_GT(png.At(look.closeX[2] + 6, 2).r, 180) << "hovered close is red";
    // Nothing lies beyond the last close button.
    EXPECT_EQ(png.width, look.closeX[3] + 12);
  }
}

TEST(Tiles, BedIsPremultipliedAndOpaqueOutsideThePicture) {
  const Bytes bytes = ReadFile(HostPath("Skin\\DefaultSkin\\bed.bmp"));
  ASSERT_EQ(U16(bytes, 28), 32u);
  const std::size_t start = U32(bytes, 10);
  int seeThrough = 0;  // alpha under a quarter
  for (std::size_t i = start; i + 3 < bytes.size(); i += 4) {
    EXPECT_LE(bytes[i], bytes[i + 3]);
    EXPECT_LE(bytes[i + 1], bytes[i + 3]);
    EXPECT_LE(bytes[i + 2], bytes[i + 3]);
    seeThrough += bytes[i + 3] < 64;
  }
  EXPECT_GT(seeThrough, 66 * 66) << "the thumbnail must show through";
  // Rows are stored bottom-up: the top-left corner pixel is the first of
  // the last row; row 0 and column 0 (never covered by the thumbnail) are opaque.
  const std::size_t topRow = start + 73 * 74 * 4;
  for (int x = 0; x < 74; ++x) EXPECT_EQ(bytes[topRow + x * 4 + 3], 255) << "top row " << x;
  for (int y = 0; y < 74; ++y) EXPECT_EQ(bytes[start + y * 74 * 4 + 3], 255) << "left column " << y;
}

TEST(Tiles, KnobCellsSitOnTheirPlaces) {
  const Image knobs = Load("Skin\\DefaultSkin\\knob.bmp");
  // Cell 0 (no such page) is plain background; cell 2 (current) has an
  // accent dot in its middle.
  for (int x = 1; x < 18; ++x) EXPECT_EQ(knobs.At(x, 9), knobs.At(0, 9));
  const Rgba current = knobs.At(36 + 9, 9);
  EXPECT_EQ(current, (Rgba{41, 140, 211, 255}));
}

TEST(MainWindow, LogoPieceContinuesTheTitleBand) {
  // logo.bmp is drawn from (40, 8) onto the strip the window places at
  // (45, 8), and its last column is stretched over the rest of the strip.
  const Image logo = Load("Skin\\DefaultSkin\\Ico\\logo.bmp");
  const Image window = Load("Skin\\DefaultSkin\\frmMain_bg.gif");
  for (int y = 8; y < 33; ++y) {
    const Rgba a = logo.At(211, y), b = window.At(216, y);
    EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 9) << "row " << y;
  }
  EXPECT_TRUE(SameColumn(logo, 200, 211)) << "the stretched column must match the band after the word mark";
}

TEST(Frame, BitmapHoldsEveryPieceTheFrameCuts) {
  const Image frame = Load("Skin\\DefaultSkin\\pondrix\\bgpf.bmp");
  // Pieces reach x 0-36 and the last 67 columns, rows up to 87 and the
  // last 4 rows: at least 80 x 87 pixels.
  EXPECT_GE(frame.width, 80);
  EXPECT_GE(frame.height, 87 + 4);
  // Side edges (x 0-3 and the last 4, from row 53) and the bottom 4 rows
  // are the frame colour; the band's middle tile is uniform across.
  for (int y = 53; y < 87; ++y) {
    EXPECT_EQ(frame.At(0, y), frame.At(3, y));
    EXPECT_EQ(frame.At(frame.width - 1, y), frame.At(frame.width - 4, y));
  }
  for (int x = 20; x < 40; ++x) EXPECT_TRUE(SameColumn(frame, 20, x));
}

TEST(Cursor, HandHotSpotIsOnTheFingertip) {
  const Bytes cur = ReadFile(HostPath("Skin\\DefaultSkin\\Cur\\harrow.cur"));
  int type = 0;
  std::vector<IconEntry> entries;
  ASSERT_TRUE(ReadIconDirectory(cur, type, entries));
  const IconEntry& e = entries[0];
  // Pixel rows are bottom-up; the hot spot must be opaque or just above it.
  const std::size_t pixels = e.offset + 40;
  const auto alphaAt = [&](int x, int y) { return cur[pixels + ((e.height - 1 - y) * e.width + x) * 4 + 3]; };
  EXPECT_GT(alphaAt(e.hotX, e.hotY + 1), 200);
}

}  // namespace
}  // namespace skintest
