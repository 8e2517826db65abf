// The client's tab strip drawn through stbimage.dll from a small fixture PNG
// whose border and middle columns have distinct colours and alpha.
#include <windows.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/win32/utab.h"
#include "test_window.h"

namespace ctl::test {
namespace {

struct Rgba {
  unsigned char r, g, b, a;
};

constexpr Rgba kYellow{250, 230, 40, 255};
constexpr Rgba kRed{200, 20, 20, 255};
constexpr Rgba kGreen{20, 180, 20, 255};
constexpr Rgba kBlue{20, 20, 200, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Appends one PNG chunk: 4-byte big-endian length, 4-byte type, data, then a CRC; an empty IEND
// chunk therefore takes 12 bytes.
void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  auto put32 = [&png](std::uint32_t v) {
    // Writes the value big-endian by shifting 24, 16, 8 and 0 bits.
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<unsigned char>(v >> s));
  };
  put32(static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length, counted from start.
  put32(static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

template <class F>
bool WritePng(const std::wstring& path, int w, int h, F pixel) {
  std::vector<unsigned char> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const Rgba p = pixel(x, y);
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(size);
  if (compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return false;
  packed.resize(size);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // IHDR: width and height filled in big-endian below, then bit depth 8, colour type 6 (RGBA), and
  // zero compression, filter and interlace.
  std::vector<unsigned char> ihdr = {0, 0, 0, 0, 0, 0, 0, 0, 8, 6, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    ihdr[static_cast<std::size_t>(i)] = static_cast<unsigned char>(w >> (24 - 8 * i));
    ihdr[static_cast<std::size_t>(4 + i)] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (f == nullptr) return false;
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  return true;
}

// First-look layout: background column 0; cells 122 x 25 at 1 (normal),
// 123 (hover), 245 (selected); close buttons 12 x 12 from 367.
Rgba SkinPixel(int x, int y) {
  if (x == 0) return kYellow;
  if (x >= 1 && x < 367) {
    // Each 122 px cell has a 14 px red left border (cx 0..13) and a 14 px blue right border (cx
    // 108..121); for x 130, cell is 1 and cx is 7, so red.
    const int cell = (x - 1) / 122, cx = (x - 1) % 122;
    if (cx < 14) return kRed;
    if (cx >= 108) return kBlue;
    if (cell == 2) return kWhite;            // selected middle: opaque
    if (y < 3) return kClear;                 // alpha 0
    if (y >= 22) return {20, 180, 20, 128};  // alpha 128
    return kGreen;
  }
  // The close-button images take columns 367..414 in rows 0..11; everything else is fully
  // transparent.
  if (x >= 367 && x < 415 && y < 12) return kBlack;
  return kClear;
}

// An empty page so that nothing but the strip's own drawing reaches the pixels read back; on
// destruction it unbinds its item if the item still points at it.
class Blank final : public ITabForm {
 public:
  Blank() { hwnd_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr); }
  ~Blank() {
    if (item_ && item_->Form() == this) item_->ForgetForm();
    if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  }
  WindowHandle hWnd() const override { return reinterpret_cast<WindowHandle>(hwnd_); }
  void Initialize(IuTab&, const std::shared_ptr<CTabItem>& item) override { item_ = item; }
  void Unload() override { item_.reset(); }

 private:
  HWND hwnd_;
  std::shared_ptr<CTabItem> item_;
};

// Writes the skin image into a per-process temp folder; TearDown removes the file, then the
// folders from the deepest up, since a folder must be empty to be removed.
class StbStripTest : public ::testing::Test {
 protected:
  std::wstring folder;
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"zuvo-png-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    for (const wchar_t* sub : {L"", L"skin", L"skin\\DefaultSkin"}) ::CreateDirectoryW((folder + sub).c_str(), nullptr);
    ASSERT_TRUE(WritePng(folder + L"skin\\DefaultSkin\\MainMenu.png", 415, 25, SkinPixel));
  }
  void TearDown() override {
    ::DeleteFileW((folder + L"skin\\DefaultSkin\\MainMenu.png").c_str());
    for (const wchar_t* sub : {L"skin\\DefaultSkin", L"skin", L""}) ::RemoveDirectoryW((folder + sub).c_str());
  }
};

// Allows 3 units per channel for rounding in scaling and alpha blending.
void ExpectNear(COLORREF got, int r, int g, int b, const char* what) {
  EXPECT_LE(std::abs(GetRValue(got) - r), 3) << what;
  EXPECT_LE(std::abs(GetGValue(got) - g), 3) << what;
  EXPECT_LE(std::abs(GetBValue(got) - b), 3) << what;
}

TEST_F(StbStripTest, BordersKeep14PixelsAlphaShowsTheBackgroundAndTheSelectedTabOverlaps) {
  // The path is relative, so the library is looked up in the current directory.
  if (::GetFileAttributesW(L"stbimage.dll") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "stbimage.dll not built";
  TestWindow host(true, 30, 30, 320, 80);
  std::vector<std::unique_ptr<Blank>> pages;
  auto strip = uTab::Create(host.hwnd(), 0, 0, 300, nullptr, MakeStbTabSkin(folder));
  ASSERT_NE(strip, nullptr);
  for (int i = 0; i < 3; ++i) {
    pages.push_back(std::make_unique<Blank>());
    strip->TabItems().Add(u"", *pages.back());  // no captions over the pixels
  }
  strip->LockReDraw(false);
  ASSERT_EQ(strip->Model().TabWidth(), 82);  // (300 - 40 - 14) / 3
  HDC dc = strip->StripBuffer();
  // Converts a tab-area x to a strip x by adding the 40 px left margin.
  auto at = [dc](int areaX, int y) { return ::GetPixel(dc, 40 + areaX, y); };
  ExpectNear(::GetPixel(dc, 10, 20), 250, 230, 40, "the margin shows the stretched background column");
  // Selected tab 0, cell drawn over area 0..95: 14 red, middle white, 14 blue.
  ExpectNear(at(0, 20), 200, 20, 20, "selected left border");
  ExpectNear(at(13, 20), 200, 20, 20, "selected left border end");
  ExpectNear(at(14, 20), 255, 255, 255, "selected middle");
  ExpectNear(at(81, 20), 255, 255, 255, "selected middle end");
  // The selected cell spans 82 + 14 = 96 px (area 0..95), so its blue right border lies over the
  // first 14 px of tab 1.
  ExpectNear(at(82, 20), 20, 20, 200, "selected right border over tab 1");
  ExpectNear(at(95, 20), 20, 20, 200, "selected right border end");
  // Tab 1 (normal) middle, its transparent and half-transparent rows.
  ExpectNear(at(96, 20), 20, 180, 20, "tab 1 middle");
  ExpectNear(at(120, 1), 250, 230, 40, "alpha 0 shows the background");
  // 128/255 green over the yellow background: red (20 * 128 + 250 * 127) / 255 is about 135, green
  // about 205, blue about 30.
  ExpectNear(at(120, 23), 135, 205, 30, "alpha 128 blends");
  // Tab 1's right border lies over tab 2's left border; tab 2 ends at 259.
  ExpectNear(at(170, 20), 20, 20, 200, "tab 1 right border over tab 2");
  ExpectNear(at(200, 20), 20, 180, 20, "tab 2 middle");
  ExpectNear(at(246, 20), 20, 20, 200, "tab 2 right border");
  ExpectNear(at(259, 20), 20, 20, 200, "tab 2 right border end");
  // The selected tab's close button (12 x 12 at R - 24, 6).
  ExpectNear(at(96 - 24 + 3, 9), 0, 0, 0, "close button");
  strip.reset();
}

}  // namespace
}  // namespace ctl::test
