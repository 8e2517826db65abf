// Every file of the generated skin tree opened with the Win32 loader its
// reader uses. Runs in build/win32/bin: the product folder is ..\product and
// the generator's list of files is ..\generated\skin-files.txt.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "components/stbimage/stbimage_api.h"
#include "handles.h"

namespace {

// Fields in the manifest's order: the format word, size, slice count and hot spot, then the rest
// of the line as the path.
struct Entry {
  std::string format;
  int width = 0, height = 0, slices = 0, hotX = 0, hotY = 0;
  std::string path;
};

// The file is read relative to the working directory; if it is missing, the vector stays empty,
// which the test reports.
std::vector<Entry> ReadManifest() {
  std::vector<Entry> entries;
  std::ifstream in("..\\generated\\skin-files.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    fields >> e.format >> e.width >> e.height >> e.slices >> e.hotX >> e.hotY;
    // Skips the single separator after hotY, so getline takes the whole path, spaces included.
    fields.ignore(1);
    std::getline(fields, e.path);
    // Blank lines and lines without a path are dropped.
    if (!e.path.empty()) entries.push_back(e);
  }
  return entries;
}

std::wstring ProductPath(const std::string& relative) {
  // Widens byte by byte, which is right only for ASCII.
  std::wstring wide(relative.begin(), relative.end());  // the table's paths are ASCII
  return L"..\\product\\" + wide;
}

TEST(SkinOnWindows, EveryFileOpensWithItsReader) {
  const std::vector<Entry> entries = ReadManifest();
  ASSERT_FALSE(entries.empty()) << "skin-files.txt missing: build the skin_tree target";
  // The stb_image DLL is loaded at run time, and all three entry points must resolve before any
  // file is checked.
  zuvo::UniqueModule dll(LoadLibraryW(stbimage::kDllName));
  ASSERT_TRUE(dll);
  auto load = reinterpret_cast<stbimage::LoadImageWFn>(GetProcAddress(dll.get(), stbimage::kLoadImageW));
  auto size = reinterpret_cast<stbimage::ImageSizeFn>(GetProcAddress(dll.get(), stbimage::kImageSize));
  auto destroy = reinterpret_cast<stbimage::DestroyImageFn>(GetProcAddress(dll.get(), stbimage::kDestroyImage));
  ASSERT_TRUE(load && size && destroy);

  for (const Entry& e : entries) {
    SCOPED_TRACE(e.path);
    const std::wstring path = ProductPath(e.path);
    // LR_CREATEDIBSECTION makes GetObjectW fill a full DIBSECTION, whose bit count tells 24-bit
    // files from 32-bit ones.
    if (e.format == "bmp24" || e.format == "bmp32") {
      zuvo::UniqueBitmap bitmap(static_cast<HBITMAP>(
          LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
      ASSERT_TRUE(bitmap);
      DIBSECTION dib{};
      ASSERT_EQ(GetObjectW(bitmap.get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
      EXPECT_EQ(dib.dsBm.bmWidth, e.width);
      EXPECT_EQ(dib.dsBm.bmHeight, e.height);
      EXPECT_EQ(dib.dsBm.bmBitsPixel, e.format == "bmp32" ? 32 : 24);
    } else if (e.format == "ico") {
      // Both sizes are requested explicitly, and the colour bitmap's width must equal the request.
      for (int side : {16, 32}) {
        zuvo::UniqueIcon icon(static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, side, side, LR_LOADFROMFILE)));
        ASSERT_TRUE(icon) << side;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon.get(), &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, side);
        // GetIconInfo hands back two new bitmaps that the caller must delete.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
      }
    } else if (e.format == "cur") {
      HCURSOR cursor = static_cast<HCURSOR>(LoadImageW(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
      ASSERT_NE(cursor, nullptr);
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(cursor, &info));
      // fIcon is false for a cursor, and the hot spot read from the file must match the manifest.
      EXPECT_FALSE(info.fIcon);
      EXPECT_EQ(static_cast<int>(info.xHotspot), e.hotX);
      EXPECT_EQ(static_cast<int>(info.yHotspot), e.hotY);
      // A monochrome cursor has no colour bitmap, so only a non-null one is deleted.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      DestroyCursor(cursor);
    } else {
      // Every other format goes through the DLL, which returns a nonzero handle on success; size
      // and destroy are expected to return 1.
      const std::int32_t image = load(path.c_str());
      ASSERT_NE(image, 0) << e.format;
      std::int32_t w = 0, h = 0;
      EXPECT_EQ(size(image, &w, &h), 1);
      EXPECT_EQ(w, e.width);
      EXPECT_EQ(h, e.height);
      EXPECT_EQ(destroy(image), 1);
    }
  }
}

// The player keys its tab skins on magenta through GDI: a keyed copy must
// leave the target untouched at the cell's clear corner and paint its body.
TEST(SkinOnWindows, PlayerTabSkinKeysMagentaThroughTransparentBlt) {
  zuvo::UniqueBitmap bitmap(static_cast<HBITMAP>(LoadImageW(
      nullptr, L"..\\product\\Skin\\DefaultSkin\\MainMenu.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  ASSERT_TRUE(bitmap);
  zuvo::UniqueMemoryDc source(CreateCompatibleDC(nullptr));
  HGDIOBJ oldSource = SelectObject(source.get(), bitmap.get());

  BITMAPINFO info{};
  // The negative height makes a top-down 122 x 25 target of 32 bits, the size of one tab cell.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 122, -25, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  zuvo::UniqueBitmap target(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  zuvo::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  HGDIOBJ oldTarget = SelectObject(dc.get(), target.get());
  RECT all{0, 0, 122, 25};
  zuvo::UniqueBrush green(CreateSolidBrush(RGB(0, 200, 0)));
  // Green marks every pixel the keyed copy leaves alone.
  FillRect(dc.get(), &all, green.get());

  // Copies the cell at x 245, the selected state in the tab table, leaving out every magenta
  // source pixel.
  ASSERT_TRUE(TransparentBlt(dc.get(), 0, 0, 122, 25, source.get(), 245, 0, 122, 25, RGB(255, 0, 255)));
  EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(0, 200, 0)) << "the clear corner must stay";
  const COLORREF body = GetPixel(dc.get(), 61, 12);
  EXPECT_NE(body, RGB(0, 200, 0));
  EXPECT_NE(body, RGB(255, 0, 255));
  // The cell's middle must be drawn from the bitmap and be near white.
  EXPECT_GT(GetRValue(body), 230) << "the selected cell is near white";

  // The original bitmaps are put back before the handle wrappers run, because GDI will not delete
  // a bitmap that is still selected into a DC.
  SelectObject(dc.get(), oldTarget);
  SelectObject(source.get(), oldSource);
}

}  // namespace
