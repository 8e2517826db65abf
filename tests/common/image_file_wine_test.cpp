// Picture files through the shared decoder under Wine: the file-size cap is
// applied before reading, a missing file says so, and the DIB a caller draws
// with AlphaBlend holds premultiplied pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "handles.h"
#include "image_file.h"

namespace zuvo {
namespace {

// A 2 x 1 32-bpp BMP: red at alpha 128, then white at alpha 255.
std::vector<unsigned char> TwoPixelBmp() {
  std::vector<unsigned char> b = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                  40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0,
                                  8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0x00, 0x00, 0xFF, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
  return b;
}

std::wstring WriteTemp(const wchar_t* name, const std::vector<unsigned char>& bytes) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  std::wstring path = std::wstring(dir) + name;
  UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  EXPECT_TRUE(file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  return path;
}

TEST(ImageFile, ReadsWithinTheCapsAndPremultipliesForAlphaBlend) {
  const std::vector<unsigned char> bmp = TwoPixelBmp();
  const std::wstring path = WriteTemp(L"zuvo 图片.bmp", bmp);
  image::DecodeResult read = ReadPictureFile(path, image::DecodeLimits{bmp.size(), 2});
  ASSERT_EQ(read.status, image::DecodeStatus::kOk);
  EXPECT_EQ(read.picture.Frame(0)[0], 0x80FF0000u);
  EXPECT_EQ(ReadPictureFile(path, image::DecodeLimits{bmp.size() - 1, 2}).status, image::DecodeStatus::kFileTooLarge);
  EXPECT_EQ(ReadPictureFile(path, image::DecodeLimits{bmp.size(), 1}).status, image::DecodeStatus::kTooManyPixels);
  ::DeleteFileW(path.c_str());
  EXPECT_EQ(ReadPictureFile(path, image::DecodeLimits{}).status, image::DecodeStatus::kCannotRead);

  UniqueBitmap dib(CreatePremultipliedDib(read.picture));
  ASSERT_TRUE(dib);
  DIBSECTION section{};
  ASSERT_EQ(::GetObjectW(dib.get(), sizeof section, &section), static_cast<int>(sizeof section));
  const auto* px = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  EXPECT_EQ(px[0], 0x80800000u);  // 255 * 128 / 255
  EXPECT_EQ(px[1], 0xFFFFFFFFu);
  EXPECT_FALSE(CreatePremultipliedDib(read.picture, 1));  // no second frame
}

}  // namespace
}  // namespace zuvo
