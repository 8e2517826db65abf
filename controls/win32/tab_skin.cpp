/*
 * Provides the two skin back ends for the tab strip and the factory that picks one of them by
 * build variant. The stb back end loads an image DLL at run time, resolves its exports into
 * function pointers and loads two PNG images as integer handles. The GDI back end loads two BMP
 * files into memory DCs and draws them with magenta as the transparent key. Each draw call picks
 * the first or second image by the look flag, and draws nothing when the DLL, the export or the
 * image is missing.
 */
#include "controls/win32/tab_skin.h"

#include <array>

#include "components/stbimage/stbimage_api.h"
#include "controls/win32/mdl_tab_api.h"
#include "zuvo/app_error.h"

namespace ctl {
namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Casts through void* to turn the FARPROC into the typed pointer; a missing export gives null.
template <class F>
F Export(HMODULE dll, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll, name)));
}

// Client art: the PNG skins drawn with their alpha by stbimage.dll, which is
// loaded by name at run time. Without the DLL or an image nothing is drawn.
class StbTabSkin final : public ITabSkin {
 public:
  // Looks for the DLL in the program folder first, then by bare name through the normal search.
  // Without the DLL every pointer stays null and both image handles stay 0, which every draw call
  // treats as nothing to draw.
  explicit StbTabSkin(const std::wstring& folder) {
    dll_ = ::LoadLibraryW((folder + stbimage::kDllName).c_str());
    if (dll_ == nullptr) dll_ = ::LoadLibraryW(stbimage::kDllName);
    if (dll_ == nullptr) return;
    loadA_ = Export<stbimage::LoadImageFn>(dll_, stbimage::kLoadImage);
    loadW_ = Export<stbimage::LoadImageWFn>(dll_, stbimage::kLoadImageW);
    bitBlt_ = Export<stbimage::BitBltFn>(dll_, stbimage::kBitBlt);
    stretchBlt_ = Export<stbimage::StretchBltFn>(dll_, stbimage::kStretchBlt);
    gridBlt_ = Export<stbimage::GridBltFn>(dll_, stbimage::kGridBlt);
    destroy_ = Export<stbimage::DestroyImageFn>(dll_, stbimage::kDestroyImage);
    // Index 0 is the first look and 1 the second; a handle of 0 means the image did not load.
    images_[0] = Load(folder + L"skin\\DefaultSkin\\MainMenu.png");
    images_[1] = Load(folder + L"skin\\DefaultSkin\\PondrixMenu.png");
  }
  // Images are freed through the DLL before it is unloaded, because destroy_ points into it.
  ~StbTabSkin() override {
    if (destroy_ != nullptr) {
      for (std::int32_t image : images_) {
        if (image != 0) destroy_(image);
      }
    }
    if (dll_ != nullptr) ::FreeLibrary(dll_);
  }
  // The source is one pixel wide and as tall as the destination, so the first column is stretched
  // across the width only.
  void Background(HDC dc, int width, int height, bool second) override {
    const std::int32_t image = images_[second ? 1 : 0];
    if (stretchBlt_ != nullptr && image != 0 && width > 0 && height > 0) {
      stretchBlt_(dc, 0, 0, width, height, image, 0, 0, 1, height);
    }
  }
  void Cell(HDC dc, int x, int y, int w, int h, int cellX, int cellW, int cellH, bool second) override {
    const std::int32_t image = images_[second ? 1 : 0];
    if (gridBlt_ != nullptr && image != 0 && w > 0 && h > 0) {
      gridBlt_(dc, x, y, w, h, image, cellX, 0, cellW, cellH, 14, 0, 14, 0);
    }
  }
  void CloseButton(HDC dc, int x, int y, int cellX, bool second) override {
    const std::int32_t image = images_[second ? 1 : 0];
    if (bitBlt_ != nullptr && image != 0) bitBlt_(dc, x, y, 12, 12, image, cellX, 0);
  }

 private:
  std::int32_t Load(const std::wstring& path) {
    // The wide export reads any path; the ANSI one is the stated interface.
    if (loadW_ != nullptr) return loadW_(path.c_str());
    if (loadA_ == nullptr) return 0;
    // The first call asks for the buffer size including the terminator. If it returns 0, a
    // one-byte buffer is still made, so an empty string is passed.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi.data(), n, nullptr, nullptr);
    return loadA_(ansi.c_str());
  }
  HMODULE dll_ = nullptr;
  stbimage::LoadImageFn loadA_ = nullptr;
  stbimage::LoadImageWFn loadW_ = nullptr;
  stbimage::BitBltFn bitBlt_ = nullptr;
  stbimage::StretchBltFn stretchBlt_ = nullptr;
  stbimage::GridBltFn gridBlt_ = nullptr;
  stbimage::DestroyImageFn destroy_ = nullptr;
  std::array<std::int32_t, 2> images_{0, 0};
};

// Player art: BMP skins in memory DCs, magenta transparent.
class GdiBmpTabSkin final : public ITabSkin {
 public:
  // A missing or unreadable file leaves that look's DC empty. The bitmap is deleted here only when
  // CreatePictureDC throws.
  explicit GdiBmpTabSkin(const std::wstring& folder) {
    const wchar_t* names[] = {L"skin\\DefaultSkin\\MainMenu.bmp", L"skin\\DefaultSkin\\PondrixMenu.bmp"};
    for (int i = 0; i < 2; ++i) {
      auto bitmap = static_cast<HBITMAP>(
          ::LoadImageW(nullptr, (folder + names[i]).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
      if (bitmap == nullptr) continue;
      try {
        dcs_[i].reset(mdlTabAPI::CreatePictureDC(bitmap));
      } catch (const zuvo::AppException&) {
        ::DeleteObject(bitmap);
      }
    }
  }
  void Background(HDC dc, int width, int height, bool second) override {
    HDC skin = dcs_[second ? 1 : 0].get();
    // Stretches the skin's first column, 1 x 25 px for the first look and 1 x 28 px for the
    // second, over the buffer.
    if (skin == nullptr || width <= 0 || height <= 0) return;
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, 0, 0, width, height, skin, 0, 0, 1, second ? 28 : 25, SRCCOPY);
  }
  void Cell(HDC dc, int x, int y, int w, int h, int cellX, int cellW, int cellH, bool second) override {
    HDC skin = dcs_[second ? 1 : 0].get();
    if (skin == nullptr) return;
    // The same nine-grid as the stb skin, except that magenta pixels in the cell are not copied.
    mdlTabAPI::StretchGridBlt(dc, x, y, w, h, skin, cellX, 0, cellW, cellH, 14, 0, 14, 0, kMagenta);
  }
  void CloseButton(HDC dc, int x, int y, int cellX, bool second) override {
    HDC skin = dcs_[second ? 1 : 0].get();
    if (skin == nullptr) return;
    mdlTabAPI::TransBlt(dc, x, y, 12, 12, skin, cellX, 0, kMagenta);
  }

 private:
  std::array<mdlTabAPI::MemDc, 2> dcs_;
};

}  // namespace

std::unique_ptr<ITabSkin> MakeStbTabSkin(const std::wstring& folder) { return std::make_unique<StbTabSkin>(folder); }
std::unique_ptr<ITabSkin> MakeGdiBmpTabSkin(const std::wstring& folder) { return std::make_unique<GdiBmpTabSkin>(folder); }
// The player variant gets the GDI BMP skins; any other variant gets the stb PNG skins.
std::unique_ptr<ITabSkin> MakeDefaultTabSkin(LibraryVariant variant, const std::wstring& folder) {
  return variant.player ? MakeGdiBmpTabSkin(folder) : MakeStbTabSkin(folder);
}

}  // namespace ctl
