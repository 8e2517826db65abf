/*
 * Tests LoadPagePicture with JPEG, BMP and PNG files made by the skin writers and saved as
 * per-process temporary files. Each picture is drawn at (0,0) on a 64 x 48 top-down DIB filled
 * with the form colour. Its pixels are then read straight from the DIB memory to prove it is drawn
 * unscaled, clipped, and alpha-blended for PNG. Damaged, empty, oversized, missing or unnamed
 * files must load as no picture at all.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/win32/dib.h"
#include "common/win32/handles.h"
#include "setup/wizard/win32/page_picture.h"
#include "tools/skin/codec/bmp_writer.h"
#include "tools/skin/codec/jpeg_writer.h"
#include "tools/skin/codec/png_writer.h"

namespace zuvo::setup {
namespace {

constexpr COLORREF kForm = RGB(0xEC, 0xE9, 0xD8);

std::wstring TempFile(const wchar_t* name) {
  wchar_t buffer[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, buffer);
  // The process id in the name keeps test processes that run in parallel from overwriting each
  // other's files.
  return std::wstring(buffer) + L"zuvo_wizard_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
}

std::wstring Write(const wchar_t* name, const skin::Bytes& bytes) {
  const std::wstring path = TempFile(name);
  // The temporary ofstream is closed at the end of this statement, so the file is complete before
  // its path is returned and loaded.
  std::ofstream(std::filesystem::path(path), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Left half red, right half blue; the PNG's blue half is 50 % transparent.
skin::Image TwoHalves(int w, int h, std::uint8_t rightAlpha = 255) {
  skin::Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.At(x, y) = x < w / 2 ? skin::Rgba{255, 0, 0, 255} : skin::Rgba{0, 0, 255, rightAlpha};
  return image;
}

// Draws the picture at (0,0) on a form-coloured 64 x 48 canvas.
struct Canvas {
  UniqueMemoryDc dc{::CreateCompatibleDC(nullptr)};
  // bits is declared before bitmap, so its nullptr initialiser runs first; the other order would
  // wipe the pointer that CreateTopDownDib32 stores.
  void* bits = nullptr;
  UniqueBitmap bitmap{CreateTopDownDib32(64, 48, &bits)};
  Canvas(const PagePicture* picture) {
    SelectGuard select(dc.get(), bitmap.get());
    UniqueBrush form(::CreateSolidBrush(kForm));
    RECT all{0, 0, 64, 48};
    ::FillRect(dc.get(), &all, form.get());
    if (picture) picture->Draw(dc.get(), 0, 0);
    ::GdiFlush();
  }
  COLORREF At(int x, int y) const {
    // The DIB is top-down and 64 pixels wide, so pixel (x, y) is word y * 64 + x; its low byte is
    // blue, which is why red is shifted down by 16.
    const std::uint32_t p = static_cast<const std::uint32_t*>(bits)[y * 64 + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

// A tolerance of 24 per channel absorbs JPEG loss and rounding in the blend.
bool Near(COLORREF a, COLORREF b, int tolerance = 24) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(PagePicture, JpegPngAndBmpDrawUnscaledAtKnownPoints) {
  struct Row {
    const wchar_t* name;
    skin::Bytes bytes;
    COLORREF right;
  } rows[] = {
      {L"a.jpg", skin::EncodeJpeg(TwoHalves(40, 30)), RGB(0, 0, 255)},
      {L"a.bmp", skin::EncodeBmp24(TwoHalves(40, 30)), RGB(0, 0, 255)},
      // Half-transparent blue over the form colour.
      {L"a.png", skin::EncodePng(TwoHalves(40, 30, 128)),
       RGB(GetRValue(kForm) / 2, GetGValue(kForm) / 2, (GetBValue(kForm) + 255) / 2)},
  };
  for (const Row& r : rows) {
    auto picture = LoadPagePicture(Write(r.name, r.bytes));
    ASSERT_TRUE(picture) << r.name;
    // A width of 40 matches the encoded image, so no scaling happened.
    EXPECT_EQ(picture->Width(), 40);
    Canvas canvas(picture.get());
    // (5, 5) lies in the red left half and (35, 25) lies in the right half of the 40 x 30 picture.
    EXPECT_TRUE(Near(canvas.At(5, 5), RGB(255, 0, 0))) << r.name;
    EXPECT_TRUE(Near(canvas.At(35, 25), r.right)) << r.name << " " << std::hex << canvas.At(35, 25);
    // Outside the picture the form colour stays.
    EXPECT_EQ(canvas.At(50, 40), kForm) << r.name;
    // (50, 40) is right of and below the picture, and (10, 35) is below its 30 rows.
    EXPECT_EQ(canvas.At(10, 35), kForm) << r.name;
  }
}

TEST(PagePicture, LargerPictureIsClippedToTheCanvas) {
  auto picture = LoadPagePicture(Write(L"big.bmp", skin::EncodeBmp24(TwoHalves(200, 100))));
  ASSERT_TRUE(picture);
  Canvas canvas(picture.get());
  // The left half of the 200 x 100 picture covers x 0-99, so a red last canvas pixel shows
  // clipping rather than shrinking.
  EXPECT_TRUE(Near(canvas.At(63, 47), RGB(255, 0, 0)));  // still the left half: unscaled
}

TEST(PagePicture, DamagedFilesGiveNoPicture) {
  const skin::Bytes png = skin::EncodePng(TwoHalves(40, 30));
  // Keeps only the first half of the PNG bytes.
  skin::Bytes truncated(png.begin(), png.begin() + png.size() / 2);
  // 4000 bytes of 0x5A carry no image signature.
  skin::Bytes junk(4000, 0x5A);
  skin::Bytes huge = png;
  // IHDR width and height (big-endian at 16 and 20) claim 100000 x 100000.
  for (int offset : {16, 20}) {
    huge[offset] = 0x00;
    huge[offset + 1] = 0x01;
    huge[offset + 2] = 0x86;
    huge[offset + 3] = 0xA0;
  }
  EXPECT_FALSE(LoadPagePicture(Write(L"trunc.png", truncated)));
  EXPECT_FALSE(LoadPagePicture(Write(L"junk.jpg", junk)));
  EXPECT_FALSE(LoadPagePicture(Write(L"empty.jpg", {})));
  EXPECT_FALSE(LoadPagePicture(Write(L"huge.png", huge)));
  // Asks for a path that was never written, then for an empty path.
  EXPECT_FALSE(LoadPagePicture(TempFile(L"missing.jpg")));
  EXPECT_FALSE(LoadPagePicture(L""));
}

}  // namespace
}  // namespace zuvo::setup
