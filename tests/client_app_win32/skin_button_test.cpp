/*
 * Tests the skinned button that MakeSkinButton builds. The fixture writes a three-cell 24-bit BMP
 * strip through SkinPath into a per-process temporary folder, points gSettings.appDir there and
 * opens a host window. TearDown undoes each step and restores appDir. The tests check the button's
 * size from one strip cell, keyboard clicks, the fallback when the picture is missing, and the
 * face drawn while locked.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "client/core/settings.h"
#include "client/win32/chrome/skin_button.h"
#include "client/win32/chrome/skin_image.h"
#include "wide.h"

using namespace zuvo::client;

namespace {
// A 24-bit BMP file of `cells` cells of w x h, cell i filled with grey 40 * (i + 1).
void WriteStrip(const std::wstring& path, int cells, int w, int h) {
  // Each BMP row is padded to a multiple of 4 bytes: 3 cells of 30 give a width of 90 and 270
  // bytes, rounded up to a stride of 272.
  const int width = cells * w, stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof(ih);
  ih.biWidth = width;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  // The little-endian form of the "BM" signature that starts every BMP file.
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(fh) + sizeof(ih);
  fh.bfSize = fh.bfOffBits + stride * h;
  std::string pixels(static_cast<std::size_t>(stride * h), '\0');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) pixels[y * stride + x * 3 + c] = static_cast<char>(40 * (x / w + 1));
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(f, &fh, sizeof(fh), &n, nullptr);
  WriteFile(f, &ih, sizeof(ih), &n, nullptr);
  WriteFile(f, pixels.data(), static_cast<DWORD>(pixels.size()), &n, nullptr);
  CloseHandle(f);
}

class SkinButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    dir_ = std::wstring(tmp) + L"zuvo-skinbutton-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    CreateDirectoryW((dir_ + L"Skin").c_str(), nullptr);
    CreateDirectoryW((dir_ + L"Skin\\DefaultSkin").c_str(), nullptr);
    // Saved so TearDown can put back the application folder the other tests expect.
    oldAppDir_ = gSettings.appDir;
    gSettings.appDir = zuvo::FromWide(dir_);
    // Three cells of 30 x 12 make a 90 x 12 picture.
    WriteStrip(SkinPath(L"strip.bmp"), 3, 30, 12);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZuvoSkinButtonTest";
    // A second registration by a later test fails and the existing class is used.
    RegisterClassW(&wc);
    host_ = CreateWindowExW(0, L"ZuvoSkinButtonTest", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(host_);
    DeleteFileW(SkinPath(L"strip.bmp").c_str());
    RemoveDirectoryW((dir_ + L"Skin\\DefaultSkin").c_str());
    RemoveDirectoryW((dir_ + L"Skin").c_str());
    RemoveDirectoryW(dir_.c_str());
    gSettings.appDir = oldAppDir_;
  }
  static SIZE ClientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return {r.right, r.bottom};
  }
  std::wstring dir_;
  std::u16string oldAppDir_;
  HWND host_ = nullptr;
};
}  // namespace

TEST_F(SkinButtonTest, TakesOneCellOfTheSkinStripAndClicksOnEnterAndSpace) {
  int clicks = 0;
  // The braces give the picture file, the caption, and the width and height used when there is no
  // picture.
  auto button = MakeSkinButton(host_, 5, 5, {L"strip.bmp", u"保 存", 75, 23}, [&] { ++clicks; });
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Style(), 0);
  EXPECT_EQ(button->Caption(), u"保 存");
  // The size is one cell of 30 x 12, not the whole 90 x 12 strip nor the 75 x 23 that was asked
  // for.
  EXPECT_EQ(button->SliceSize(), (ctl::Size{30, 12}));
  const SIZE s = ClientSize(button->hWnd());
  EXPECT_EQ(s.cx, 30);
  EXPECT_EQ(s.cy, 12);
  SendMessageW(button->hWnd(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(clicks, 1);
  SendMessageW(button->hWnd(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(clicks, 1);  // Space clicks on its release
  SendMessageW(button->hWnd(), WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(clicks, 2);
}

TEST_F(SkinButtonTest, AMissingPictureKeepsTheGivenSizeAndTheCaption) {
  // No such file exists in the skin folder, so the button falls back to the 75 x 23 given here.
  auto button = MakeSkinButton(host_, 5, 5, {L"no-such.bmp", u"确 定", 75, 23}, [] {});
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->HasPicture());
  const SIZE s = ClientSize(button->hWnd());
  EXPECT_EQ(s.cx, 75);
  EXPECT_EQ(s.cy, 23);
  EXPECT_EQ(button->Caption(), u"确 定");
}

TEST_F(SkinButtonTest, LockedShowsThePressedCell) {
  // Only the picture is given; the caption and the fallback size are left at their defaults.
  auto button = MakeSkinButton(host_, 5, 5, {L"strip.bmp"}, [] {});
  ASSERT_NE(button, nullptr);
  button->SetLocked(true);
  // The face is cut from cell 2 (grey 120), whatever the hover state.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, button->Image());
  // Sampled at the middle of the 30 x 12 face, well inside one cell.
  const COLORREF pixel = GetPixel(dc, 15, 6);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(pixel, RGB(120, 120, 120));
}
