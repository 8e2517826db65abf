// Loads "stbimage.dll" the way the tab strip does and checks what it draws.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "components/stbimage/stbimage_api.h"
#include "dib.h"
#include "handles.h"
#include "tools/skin/codec/png_writer.h"

namespace {

using skin::Image;
using skin::Rgba;

// Entry points of the DLL, resolved by name in SetUp; every test may call any of them because
// SetUp asserts that all are non-null.
struct Api {
  stbimage::LoadImageFn load = nullptr;
  stbimage::LoadImageWFn loadW = nullptr;
  stbimage::BitBltFn bitBlt = nullptr;
  stbimage::StretchBltFn stretchBlt = nullptr;
  stbimage::GridBltFn gridBlt = nullptr;
  stbimage::DestroyImageFn destroy = nullptr;
  stbimage::ImageSizeFn size = nullptr;
};

// A 32-bpp top-down DIB selected into a memory DC, filled with one colour.
class Target {
 public:
  // Pixels are written straight into the DIB as 0x00RRGGBB, the 32-bpp layout with blue in the low
  // byte, so the fill colour matches what At reads back.
  Target(int width, int height, COLORREF fill) : width_(width), height_(height) {
    dc_.reset(CreateCompatibleDC(nullptr));
    bitmap_.reset(zuvo::CreateTopDownDib32(width, height, reinterpret_cast<void**>(&bits_)));
    old_ = SelectObject(dc_.get(), bitmap_.get());
    for (int i = 0; i < width * height; ++i) bits_[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
  }
  // Reselects the original bitmap before the members are destroyed; bitmap_ is declared after dc_,
  // so it is released first, and by then it is no longer selected into the DC.
  ~Target() { SelectObject(dc_.get(), old_); }
  HDC dc() const { return dc_.get(); }
  COLORREF At(int x, int y) const {
    // GDI may batch drawing calls, and flushing makes the DLL's output visible in bits_ before it
    // is read. Rows are top-down, so pixel (x, y) sits at y * width_ + x; x and y must lie inside
    // the bitmap.
    GdiFlush();
    const std::uint32_t v = bits_[y * width_ + x];
    return RGB((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // Number of pixels that differ from `colour`.
  int CountNot(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += At(x, y) != colour;
    return n;
  }

 private:
  int width_, height_;
  std::uint32_t* bits_ = nullptr;
  zuvo::UniqueMemoryDc dc_;
  zuvo::UniqueBitmap bitmap_;
  HGDIOBJ old_ = nullptr;
};

// Compares each channel within the tolerance, 2 by default, to absorb rounding in alpha blending;
// the failure message shows the actual and the wanted colour.
testing::AssertionResult Near(COLORREF actual, int r, int g, int b, int tolerance = 2) {
  if (std::abs(GetRValue(actual) - r) <= tolerance && std::abs(GetGValue(actual) - g) <= tolerance &&
      std::abs(GetBValue(actual) - b) <= tolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "got RGB(" << int(GetRValue(actual)) << ", " << int(GetGValue(actual)) << ", "
                                     << int(GetBValue(actual)) << "), want about RGB(" << r << ", " << g << ", " << b
                                     << ")";
}

// No test image uses this colour, so every changed pixel shows where the DLL drew.
constexpr COLORREF kBackground = RGB(20, 40, 200);

class StbImageDll : public testing::Test {
 protected:
  void SetUp() override {
    // Loads the DLL by name through the normal search order; a failed ASSERT in SetUp ends the
    // test before its body runs.
    module_.reset(LoadLibraryW(stbimage::kDllName));
    ASSERT_TRUE(module_) << "stbimage.dll not found beside the test";
    auto get = [this](const char* name) { return GetProcAddress(module_.get(), name); };
    api_.load = reinterpret_cast<stbimage::LoadImageFn>(get(stbimage::kLoadImage));
    api_.loadW = reinterpret_cast<stbimage::LoadImageWFn>(get(stbimage::kLoadImageW));
    api_.bitBlt = reinterpret_cast<stbimage::BitBltFn>(get(stbimage::kBitBlt));
    api_.stretchBlt = reinterpret_cast<stbimage::StretchBltFn>(get(stbimage::kStretchBlt));
    api_.gridBlt = reinterpret_cast<stbimage::GridBltFn>(get(stbimage::kGridBlt));
    api_.destroy = reinterpret_cast<stbimage::DestroyImageFn>(get(stbimage::kDestroyImage));
    api_.size = reinterpret_cast<stbimage::ImageSizeFn>(get(stbimage::kImageSize));
    ASSERT_TRUE(api_.load && api_.loadW && api_.bitBlt && api_.stretchBlt && api_.gridBlt && api_.destroy && api_.size);
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // A folder per process id keeps concurrent runs apart; the result of CreateDirectoryW is
    // ignored, so a folder that already exists is reused.
    folder_ = std::wstring(temp) + L"stbimage_test_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
  }
  void TearDown() override {
    // Files are deleted first because RemoveDirectoryW only removes an empty folder.
    for (const auto& file : files_) DeleteFileW(file.c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  std::wstring WriteFile(const std::wstring& name, const std::vector<std::uint8_t>& bytes) {
    const std::wstring path = folder_ + name;
    // CREATE_ALWAYS replaces any existing file of the same name.
    zuvo::UniqueKernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_TRUE(file);
    DWORD written = 0;
    // Qualified to reach the Win32 function, which this member's own name hides.
    EXPECT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    // Recorded even if writing failed, so TearDown deletes whatever file was created.
    files_.push_back(path);
    return path;
  }
  std::int32_t LoadPng(const std::wstring& name, const Image& image) {
    const std::wstring path = WriteFile(name, skin::EncodePng(image));
    // Returns the DLL's image handle; 0 means the load failed, which each test checks before
    // drawing.
    return api_.loadW(path.c_str());
  }

  zuvo::UniqueModule module_;
  Api api_;
  std::wstring folder_;
  std::vector<std::wstring> files_;
};

TEST_F(StbImageDll, AlphaBlendsOverTheTarget) {
  struct Case {
    std::uint8_t alpha;
    int r, g, b;  // expected over kBackground
  };
  // Source colour RGB(240, 120, 0); result = src * a + dst * (1 - a).
  const Case cases[] = {
      {0, 20, 40, 200},
      {128, 130, 80, 100},
      {255, 240, 120, 0},
  };
  // Three pixels of the same colour with alpha 0, 128 and 255. For 128, 128/255 is about 0.502, so
  // red = 240 × 0.502 + 20 × 0.498 ≈ 130, green ≈ 80 and blue = 200 × 0.498 ≈ 100.
  Image image(3, 1);
  for (int i = 0; i < 3; ++i) image.At(i, 0) = Rgba{240, 120, 0, cases[i].alpha};
  const std::int32_t handle = LoadPng(L"alpha.png", image);
  ASSERT_NE(handle, 0);
  for (int i = 0; i < 3; ++i) {
    // A fresh target per case keeps one blend from affecting the next; the 3 x 1 size leaves pixel
    // (1, 0) to catch drawing past the 1 x 1 rectangle.
    Target target(3, 1, kBackground);
    // Copies the single source pixel at column i; the call returns 1 when it drew.
    EXPECT_EQ(api_.bitBlt(target.dc(), 0, 0, 1, 1, handle, i, 0), 1);
    EXPECT_TRUE(Near(target.At(0, 0), cases[i].r, cases[i].g, cases[i].b)) << "alpha " << int(cases[i].alpha);
    EXPECT_EQ(target.At(1, 0), kBackground) << "drew outside the 1x1 target rectangle";
  }
  EXPECT_EQ(api_.destroy(handle), 1);
}

// A 40 x 6 cell: 14 columns of red, 12 of green, 14 of blue, all opaque.
Image BorderedCell() {
  Image image(40, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 40; ++x)
      image.At(x, y) = x < 14 ? Rgba{255, 0, 0, 255} : x < 26 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255};
  return image;
}

TEST_F(StbImageDll, GridBltKeepsFourteenPixelBordersAtEveryWidth) {
  const std::int32_t handle = LoadPng(L"cell.png", BorderedCell());
  ASSERT_NE(handle, 0);
  // Width 29 leaves a 1-pixel middle; 60 and 217 stretch the 12 green columns.
  for (int width : {29, 60, 217}) {
    Target target(width + 10, 12, kBackground);
    // Target x 5, y 2, size width x 8; source the whole 40 x 6 image; borders left 14, top 0,
    // right 14, bottom 0.
    EXPECT_EQ(api_.gridBlt(target.dc(), 5, 2, width, 8, handle, 0, 0, 40, 6, 14, 0, 14, 0), 1);
    for (int x = 0; x < target.width(); ++x) {
      COLORREF want = kBackground;
      if (x >= 5 && x < 5 + width) {
        const int local = x - 5;
        want = local < 14 ? RGB(255, 0, 0) : local >= width - 14 ? RGB(0, 0, 255) : RGB(0, 255, 0);
      }
      // Row 5 lies within y 2..9; every column is checked, including the 5 background pixels on
      // each side.
      EXPECT_EQ(target.At(x, 5), want) << "width " << width << ", x " << x;
    }
    // Rows 1 and 10 lie just outside the 8 rows from y 2, and row 9 is the last row inside, which
    // the 6 source rows reach only if stretched.
    const int middle = 5 + width / 2;
    EXPECT_EQ(target.At(middle, 1), kBackground) << "drew above the rectangle";
    EXPECT_EQ(target.At(middle, 10), kBackground) << "drew below the rectangle";
    EXPECT_EQ(target.At(middle, 9), RGB(0, 255, 0)) << "the middle did not stretch down";
  }
  EXPECT_EQ(api_.destroy(handle), 1);
}

TEST_F(StbImageDll, GridBltNarrowerThanItsBordersSharesTheRoomWithoutMirroring) {
  const std::int32_t handle = LoadPng(L"cell.png", BorderedCell());
  ASSERT_NE(handle, 0);
  Target target(20, 4, kBackground);
  // 20 is less than the 28 of both borders, so each border gets 10 pixels and no green middle
  // appears.
  EXPECT_EQ(api_.gridBlt(target.dc(), 0, 0, 20, 4, handle, 0, 0, 40, 6, 14, 0, 14, 0), 1);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(target.At(x, 1), x < 10 ? RGB(255, 0, 0) : RGB(0, 0, 255)) << "x " << x;
  EXPECT_EQ(api_.destroy(handle), 1);
}

TEST_F(StbImageDll, StretchBltSpreadsOneColumnAndKeepsAlpha) {
  Image column(1, 4);
  column.At(0, 0) = {255, 255, 255, 255};
  column.At(0, 1) = {255, 255, 255, 128};
  column.At(0, 2) = {255, 255, 255, 0};
  column.At(0, 3) = {0, 0, 0, 255};
  const std::int32_t handle = LoadPng(L"column.png", column);
  ASSERT_NE(handle, 0);
  Target target(50, 4, kBackground);
  // One source column spreads across 50 target columns, 4 rows to 4; x 0, 17 and 49 sample both
  // ends and the inside.
  EXPECT_EQ(api_.stretchBlt(target.dc(), 0, 0, 50, 4, handle, 0, 0, 1, 4), 1);
  for (int x : {0, 17, 49}) {
    EXPECT_TRUE(Near(target.At(x, 0), 255, 255, 255));
    // Half-transparent white: 255 × 128/255 plus the background × 127/255 gives about 137, 147 and
    // 228.
    EXPECT_TRUE(Near(target.At(x, 1), 137, 147, 228));
    // Alpha 0 leaves the background exactly, so no tolerance is used.
    EXPECT_EQ(target.At(x, 2), kBackground);
    EXPECT_TRUE(Near(target.At(x, 3), 0, 0, 0));
  }
  EXPECT_EQ(api_.destroy(handle), 1);
}

TEST_F(StbImageDll, BitBltClipsTheSourceToTheImage) {
  const std::int32_t handle = LoadPng(L"cell.png", BorderedCell());
  ASSERT_NE(handle, 0);
  Target target(20, 8, kBackground);
  // Asks for 12 x 12 at (34, 0): only 6 x 6 exist.
  EXPECT_EQ(api_.bitBlt(target.dc(), 2, 1, 12, 12, handle, 34, 0), 1);
  // Columns 34..39 are blue and land at x 2..7, y 1..6: 6 × 6 = 36 changed pixels in all.
  EXPECT_EQ(target.At(2, 1), RGB(0, 0, 255));
  EXPECT_EQ(target.At(7, 6), RGB(0, 0, 255));
  EXPECT_EQ(target.At(8, 1), kBackground);
  EXPECT_EQ(target.At(2, 7), kBackground);
  EXPECT_EQ(target.CountNot(kBackground), 36);
  // Entirely outside: nothing.
  EXPECT_EQ(api_.bitBlt(target.dc(), 0, 0, 5, 5, handle, 40, 0), 0);
  // A 5 x 5 source from (-5, -5) ends at (0, 0) and never meets the image; like the source at
  // column 40 it returns 0, and the count stays at 36.
  EXPECT_EQ(api_.bitBlt(target.dc(), 0, 0, 5, 5, handle, -5, -5), 0);
  EXPECT_EQ(target.CountNot(kBackground), 36);
  EXPECT_EQ(api_.destroy(handle), 1);
}

// Targets past the 32-bit range draw nothing, even where a wrapped
// coordinate would fall on the visible part of the target.
TEST_F(StbImageDll, ExtremeCoordinatesDrawNothingInsteadOfWrappingRound) {
  const std::int32_t handle = LoadPng(L"cell.png", BorderedCell());
  ASSERT_NE(handle, 0);
  constexpr std::int32_t kMax = 2147483647;
  Target target(40, 8, kBackground);
  // Logical x -20..19 on the 40 pixels, so x = -10 is visible.
  ASSERT_TRUE(SetWindowOrgEx(target.dc(), -20, 0, nullptr));
  // The image's first 8 columns belong at x = 2^32 - 10; wrapped that was -10.
  EXPECT_EQ(api_.bitBlt(target.dc(), kMax, 0, kMax, 6, handle, -(kMax - 8), 0), 0);
  // x = kMax - 10 plus a width of kMax ends far past the range.
  EXPECT_EQ(api_.stretchBlt(target.dc(), kMax - 10, 0, kMax, 6, handle, 0, 0, 40, 6), 0);
  // From x = kMax - 5 even the 14-pixel left border would end past kMax, so the grid draws no
  // piece.
  EXPECT_EQ(api_.gridBlt(target.dc(), kMax - 5, 0, 60, 6, handle, 0, 0, 40, 6, 14, 0, 14, 0), 0);
  EXPECT_EQ(target.CountNot(kBackground), 0);
  // The same copy within reach still draws, at its place.
  EXPECT_EQ(api_.bitBlt(target.dc(), -10, 0, 8, 6, handle, 0, 0), 1);
  // Logical x -10 maps to device x 10 under the window origin of -20; 8 red columns by 6 rows make
  // 48 pixels.
  EXPECT_EQ(target.At(10, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.CountNot(kBackground), 8 * 6);
  EXPECT_EQ(api_.destroy(handle), 1);
}

TEST_F(StbImageDll, BadHandlesAndSizesDrawNothing) {
  const std::int32_t handle = LoadPng(L"cell.png", BorderedCell());
  ASSERT_NE(handle, 0);
  Target target(30, 10, kBackground);
  struct Call {
    const char* what;
    std::int32_t result;
  };
  // Each call runs while the array is built, in order, before any count is checked; handle + 77
  // stands for a handle the DLL never gave out.
  const Call calls[] = {
      {"handle 0 bitblt", api_.bitBlt(target.dc(), 0, 0, 10, 5, 0, 0, 0)},
      {"handle 0 stretch", api_.stretchBlt(target.dc(), 0, 0, 10, 5, 0, 0, 0, 1, 5)},
      {"handle 0 grid", api_.gridBlt(target.dc(), 0, 0, 30, 5, 0, 0, 0, 40, 6, 14, 0, 14, 0)},
      {"unknown handle", api_.bitBlt(target.dc(), 0, 0, 10, 5, handle + 77, 0, 0)},
      {"negative handle", api_.bitBlt(target.dc(), 0, 0, 10, 5, -3, 0, 0)},
      {"zero width", api_.gridBlt(target.dc(), 0, 0, 0, 5, handle, 0, 0, 40, 6, 14, 0, 14, 0)},
      {"negative width", api_.gridBlt(target.dc(), 0, 0, -40, 5, handle, 0, 0, 40, 6, 14, 0, 14, 0)},
      {"negative height", api_.stretchBlt(target.dc(), 0, 0, 10, -5, handle, 0, 0, 1, 5)},
      {"empty source", api_.stretchBlt(target.dc(), 0, 0, 10, 5, handle, 0, 0, 0, 5)},
      {"null DC", api_.bitBlt(nullptr, 0, 0, 10, 5, handle, 0, 0)},
  };
  for (const Call& call : calls) EXPECT_EQ(call.result, 0) << call.what;
  EXPECT_EQ(target.CountNot(kBackground), 0);

  EXPECT_EQ(api_.destroy(handle), 1);
  // Destroy answers 1 only for a live handle, and after that the handle no longer draws.
  EXPECT_EQ(api_.destroy(handle), 0) << "a second destroy must be harmless";
  EXPECT_EQ(api_.destroy(0), 0);
  EXPECT_EQ(api_.bitBlt(target.dc(), 0, 0, 10, 5, handle, 0, 0), 0) << "a destroyed handle still drew";
  EXPECT_EQ(target.CountNot(kBackground), 0);
}

TEST_F(StbImageDll, UnreadableFilesAnswerZero) {
  // Null, empty and missing paths, a text file and a PNG cut to half its bytes all answer 0 rather
  // than a handle.
  EXPECT_EQ(api_.load(nullptr), 0);
  EXPECT_EQ(api_.load(""), 0);
  EXPECT_EQ(api_.load("C:\\no\\such\\folder\\MainMenu.png"), 0);
  EXPECT_EQ(api_.loadW(L"C:\\no\\such\\folder\\MainMenu.png"), 0);
  const std::wstring text = WriteFile(L"not_an_image.png", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_EQ(api_.loadW(text.c_str()), 0);
  auto truncated = skin::EncodePng(BorderedCell());
  truncated.resize(truncated.size() / 2);
  const std::wstring cut = WriteFile(L"truncated.png", truncated);
  EXPECT_EQ(api_.loadW(cut.c_str()), 0);
}

TEST_F(StbImageDll, LoadsByAnsiAndByChinesePath) {
  const std::wstring path = WriteFile(L"cell.png", skin::EncodePng(BorderedCell()));
  // Room for two bytes per UTF-16 unit plus a terminator; with length -1 WideCharToMultiByte
  // counts the terminator, hence the - 1 in the resize.
  std::string ansi(path.size() * 2 + 1, '\0');
  ansi.resize(static_cast<std::size_t>(
      WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr) - 1));
  const std::int32_t byAnsi = api_.load(ansi.c_str());
  ASSERT_NE(byAnsi, 0);
  std::int32_t w = 0, h = 0;
  // size writes width and height through the pointers and returns 1 for a live handle, 0 after
  // destroy.
  EXPECT_EQ(api_.size(byAnsi, &w, &h), 1);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 6);

  const std::wstring chinese = WriteFile(L"皮肤.png", skin::EncodePng(BorderedCell()));
  const std::int32_t byWide = api_.loadW(chinese.c_str());
  EXPECT_NE(byWide, 0);
  // Loading the same content twice gives a second, distinct handle.
  EXPECT_NE(byWide, byAnsi);
  EXPECT_EQ(api_.destroy(byAnsi), 1);
  EXPECT_EQ(api_.destroy(byWide), 1);
  EXPECT_EQ(api_.size(byWide, &w, &h), 0);
}

}  // namespace
