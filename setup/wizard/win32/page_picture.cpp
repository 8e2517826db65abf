/*
 * Loads a page picture file and wraps the decoded image in a PagePicture. LoadPagePicture rejects
 * a missing, empty or oversized file before reading. It reads every byte, decodes them through the
 * browser image decoder and returns nullptr at any failed step. DecodedPicture owns the decoded
 * image and draws it one to one.
 */
#include "setup/wizard/win32/page_picture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/browser/win32/image_cache.h"
#include "setup/wizard/win32/wizard_window.h"

namespace zuvo::setup {
namespace {

class DecodedPicture : public PagePicture {
 public:
  explicit DecodedPicture(std::unique_ptr<browser::DecodedImage> image) : image_(std::move(image)) {}
  int Width() const override { return image_->width; }
  int Height() const override { return image_->height; }
  void Draw(HDC dc, int x, int y) const override {
    const RECT dest{x, y, x + image_->width, y + image_->height};
    // The source rectangle is the whole image and the destination has the same size at (x, y), so
    // nothing is scaled.
    browser::DrawImage(dc, *image_, dest, 0, 0, image_->width, image_->height);
  }

 private:
  std::unique_ptr<browser::DecodedImage> image_;
};

}  // namespace

std::shared_ptr<const PagePicture> LoadPagePicture(const std::wstring& path) {
  if (path.empty()) return nullptr;
  std::error_code ec;
  const std::filesystem::path file(path);
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The limit is 64 << 20 = 67,108,864 bytes; any larger size, an empty file or a size error
  // returns null before anything is read.
  if (ec || size == 0 || size > kMaxPictureFileBytes) return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // A read shorter than the reported size gives null instead of decoding partial data.
  if (bytes.size() != size) return nullptr;
  NoteTiming(L"picture-read " + file.filename().wstring());
  auto image = browser::DecodeImage(bytes);
  NoteTiming(L"picture-decoded " + file.filename().wstring());
  if (!image) return nullptr;
  return std::make_shared<DecodedPicture>(std::move(image));
}

}  // namespace zuvo::setup
