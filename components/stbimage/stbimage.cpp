// "stbimage.dll": loads images with stb_image and draws them into a DC with
// their per-pixel alpha. The exports are __stdcall with undecorated names
// (linked with --kill-at) because the tab strip resolves them by name.
// Nothing here throws past an export: every failure answers 0.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/stbimage/blit_geometry.h"
#include "components/stbimage/image_store.h"
#include "components/stbimage/nine_grid.h"
#include "handles.h"

namespace stbimage {
namespace {

// Largest file we read; the skins are a few kilobytes.
constexpr LONGLONG kMaxFileBytes = 64LL * 1024 * 1024;

// Fails when the file cannot be opened, is empty, is larger than kMaxFileBytes or ends before its
// reported size.
[[nodiscard]] bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes) {
  zuvo::UniqueKernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // The size limit also keeps the size within a DWORD for the read counts below.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD total = 0;
  // ReadFile may return fewer bytes than asked, so the loop reads until the whole size is in. A
  // read of 0 means the file ended early.
  while (total < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &got, nullptr) ||
        got == 0) {
      return false;
    }
    total += got;
  }
  return true;
}

[[nodiscard]] std::int32_t LoadFromPath(const wchar_t* path) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes)) return 0;
  StoredImage image;
  if (!DecodeToDib(bytes, image)) return 0;
  const std::int32_t handle = AddImage(image);
  // When the table is full the store never takes the bitmap, so it is deleted here.
  if (!handle) DeleteObject(image.bitmap);
  return handle;
}

// The part of the target that can show anything, in logical coordinates;
// nullopt when nothing of it can.
std::optional<GridRect> VisibleBox(HDC target) {
  RECT box{};
  // GetClipBox gives the bounding box in logical units. For a complex region, parts inside the box
  // may still be clipped by GDI itself.
  const int kind = GetClipBox(target, &box);
  // ERROR: not a usable DC, which could not draw either.
  if (kind == NULLREGION || kind == ERROR) return std::nullopt;
  return GridRect{box.left, box.top, box.right - box.left, box.bottom - box.top};
}

// Draws the pieces with per-pixel alpha; answers 1 when at least one drew.
std::int32_t DrawPieces(HDC target, const StoredImage& image, const std::vector<GridPiece>& pieces) {
  if (!target || pieces.empty()) return 0;
  const auto visible = VisibleBox(target);
  if (!visible) return 0;
  zuvo::UniqueMemoryDc source(CreateCompatibleDC(target));
  if (!source) return 0;
  // The previous object is put back at the end, before the memory DC goes away. A bitmap already
  // selected into another DC fails here, and the call draws nothing.
  HGDIOBJ previous = SelectObject(source.get(), image.bitmap);
  if (!previous || previous == HGDI_ERROR) return 0;
  // With a constant alpha of 255 and AC_SRC_ALPHA, only the bitmap's per-pixel premultiplied alpha
  // decides the blend.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  std::int32_t drew = 0;
  for (const GridPiece& p : pieces) {
    // Pieces that miss the visible box are skipped, and one failed AlphaBlend does not stop the
    // others.
    if (!Drawable(p.dst, *visible)) continue;
    if (AlphaBlend(target, p.dst.x, p.dst.y, p.dst.w, p.dst.h, source.get(), p.src.x, p.src.y, p.src.w, p.src.h,
                   blend)) {
      drew = 1;
    }
  }
  SelectObject(source.get(), previous);
  return drew;
}

std::int32_t Stretch(HDC hDC, GridRect dst, std::int32_t hImage, GridRect src) {
  StoredImage image;
  if (!hDC || !FindImage(hImage, image)) return 0;
  // PlanStretch does not look at the visible box; DrawPieces filters the result through Drawable.
  const auto piece = PlanStretch(dst, src, image.width, image.height);
  if (!piece) return 0;
  return DrawPieces(hDC, image, {*piece});
}

}  // namespace
}  // namespace stbimage

using stbimage::GridRect;

extern "C" {

__declspec(dllexport) std::int32_t __stdcall stb_LoadImageW(const wchar_t* fileName) {
  if (!fileName || !*fileName) return 0;
  return stbimage::LoadFromPath(fileName);
}

__declspec(dllexport) std::int32_t __stdcall stb_LoadImage(const char* fileName) {
  if (!fileName || !*fileName) return 0;
  // The first call measures the length, including the terminating null, which the second call
  // writes into the string.
  const int units = MultiByteToWideChar(CP_ACP, 0, fileName, -1, nullptr, 0);
  if (units <= 0) return 0;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, fileName, -1, wide.data(), units) <= 0) return 0;
  return stbimage::LoadFromPath(wide.c_str());
}

__declspec(dllexport) std::int32_t __stdcall stb_BitBlt(HDC hDC, std::int32_t x, std::int32_t y, std::int32_t width,
                                                        std::int32_t height, std::int32_t hImage, std::int32_t srcX,
                                                        std::int32_t srcY) {
  stbimage::StoredImage image;
  // Zero or negative target sizes and unknown handles answer 0 before the DC is queried.
  if (!hDC || width <= 0 || height <= 0 || !stbimage::FindImage(hImage, image)) return 0;
  const auto visible = stbimage::VisibleBox(hDC);
  if (!visible) return 0;
  // The visible box enters the plan, so the source shrinks together with the clipped target.
  const auto piece = stbimage::PlanCopy({x, y, width, height}, srcX, srcY, image.width, image.height, *visible);
  if (!piece) return 0;
  return stbimage::DrawPieces(hDC, image, {*piece});
}

__declspec(dllexport) std::int32_t __stdcall stb_StretchBlt(HDC hDC, std::int32_t x, std::int32_t y,
                                                            std::int32_t width, std::int32_t height,
                                                            std::int32_t hImage, std::int32_t srcX,
                                                            std::int32_t srcY, std::int32_t srcWidth,
                                                            std::int32_t srcHeight) {
  return stbimage::Stretch(hDC, {x, y, width, height}, hImage, {srcX, srcY, srcWidth, srcHeight});
}

__declspec(dllexport) std::int32_t __stdcall stb_GridBlt(HDC hDC, std::int32_t x, std::int32_t y, std::int32_t width,
                                                         std::int32_t height, std::int32_t hImage,
                                                         std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                                         std::int32_t srcHeight, std::int32_t left, std::int32_t top,
                                                         std::int32_t right, std::int32_t bottom) {
  stbimage::StoredImage image;
  if (!hDC || width <= 0 || height <= 0 || !stbimage::FindImage(hImage, image)) return 0;
  // ClipToImage would also reject these sizes, but the early check skips the work.
  if (srcWidth <= 0 || srcHeight <= 0) return 0;
  // Borders are measured from the clipped source. With src {-10, 0, 50, 20} on a 30x20 image, the
  // source becomes {0, 0, 30, 20}, and a left border of 5 covers x 0 to 5.
  const auto src = stbimage::ClipToImage({srcX, srcY, srcWidth, srcHeight}, image.width, image.height);
  if (!src) return 0;
  const auto pieces = stbimage::NineGridPieces({x, y, width, height}, *src, {left, top, right, bottom});
  // An empty piece list answers 0.
  return stbimage::DrawPieces(hDC, image, pieces);
}

__declspec(dllexport) std::int32_t __stdcall stb_DestroyImage(std::int32_t hImage) {
  return stbimage::RemoveImage(hImage) ? 1 : 0;
}

__declspec(dllexport) std::int32_t __stdcall stb_ImageSize(std::int32_t hImage, std::int32_t* width,
                                                           std::int32_t* height) {
  stbimage::StoredImage image;
  if (!stbimage::FindImage(hImage, image)) return 0;
  // Either output pointer may be null and is then skipped.
  if (width) *width = image.width;
  if (height) *height = image.height;
  return 1;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // At process exit (reserved != null) the system reclaims GDI objects itself.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) stbimage::RemoveAllImages();
  return TRUE;
}
