#pragma once
// Page and background pictures: JPEG, PNG or BMP decoded once into a
// premultiplied 32-bit DIB and drawn unscaled; PNG alpha blends over what is
// beneath (the form colour). One function loads, so the decoder behind it can
// change in one place.
#include <windows.h>

#include <memory>
#include <string>

namespace zuvo::setup {

class PagePicture {
 public:
  virtual ~PagePicture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Unscaled, its top-left at (x, y).
  virtual void Draw(HDC dc, int x, int y) const = 0;
};

// Larger files count as damaged: a page picture is never near this.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

// nullptr when the file is missing, too large, or not a picture the decoder
// reads within its pixel cap.
std::shared_ptr<const PagePicture> LoadPagePicture(const std::wstring& path);

}  // namespace zuvo::setup
