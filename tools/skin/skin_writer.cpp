/*
 * Paints the entries of the skin table and writes them as the skin tree, the programs' icons, a
 * tab-separated manifest and a PNG contact sheet. Each writer walks its table and calls each
 * entry's paint anew, so the painted results are not reused between writers and none depends on
 * another running first. All output goes through WriteIfChanged, which leaves files whose bytes
 * already match untouched.
 */
#include "tools/skin/skin_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/skin/codec/ico_writer.h"
#include "tools/skin/codec/png_writer.h"
#include "tools/skin/paint/canvas.h"
#include "tools/skin/skin_table.h"

namespace skin {
namespace {

// Table paths use "\" separators, so "a\b.bmp" becomes the relative path a/b.bmp, which works on
// any host.
std::filesystem::path HostPath(const std::string& windowsPath) {
  std::string p = windowsPath;
  std::replace(p.begin(), p.end(), '\\', '/');
  return std::filesystem::path(p);
}

// Creates missing parent folders first, then reads the old file whole. Equal bytes mean no write,
// so the timestamp is kept. A missing or unreadable file falls through to a truncating write.
void WriteIfChanged(const std::filesystem::path& file, const Bytes& bytes) {
  std::filesystem::create_directories(file.parent_path());
  {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      const Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return;
    }
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void WriteSkinTree(const std::filesystem::path& programFolder) {
  for (const SkinFile& file : SkinFiles()) {
    const Artwork art = file.paint();
    // Only the first image is checked, which for icons is the first size.
    if (art.images.empty() || art.images.front().width != file.width || art.images.front().height != file.height) {
      throw std::logic_error(file.path + ": painted size differs from the table");
    }
    WriteIfChanged(programFolder / HostPath(file.path), EncodeSkinFile(file.format, art));
  }
}

void WriteAppIcons(const std::filesystem::path& folder) {
  for (const AppIconFile& icon : AppIconFiles()) {
    WriteIfChanged(folder / icon.name, EncodeSkinFile(Format::kIco, icon.paint()));
  }
}

void WriteManifest(const std::filesystem::path& file) {
  // Indexed by the Format value, so the entries must stay in the enum's order.
  static const char* const kFormats[] = {"bmp24", "bmp32", "gif", "gif-animated", "png", "ico", "cur"};
  std::string text;
  for (const SkinFile& f : SkinFiles()) {
    // Only cursors have a hot spot, so only they are painted here. Every other line writes 0 and
    // 0.
    int hotX = 0, hotY = 0;
    if (f.format == Format::kCur) {
      const Artwork art = f.paint();
      hotX = art.hotX;
      hotY = art.hotY;
    }
    text += std::string(kFormats[static_cast<int>(f.format)]) + "\t" + std::to_string(f.width) + "\t" +
            std::to_string(f.height) + "\t" + std::to_string(f.slices) + "\t" + std::to_string(hotX) + "\t" +
            std::to_string(hotY) + "\t" + f.path + "\n";
  }
  WriteIfChanged(file, Bytes(text.begin(), text.end()));
}

void WriteContactSheet(const std::filesystem::path& file) {
  constexpr int kSheetWidth = 1680, kGap = 14, kLabel = 16;
  struct Placed {
    const SkinFile* file;
    Image image;
    int x, y;
  };
  std::vector<Placed> placed;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const SkinFile& file : SkinFiles()) {
    Artwork art = file.paint();
    Image image = art.images.back();  // the largest icon size
    // A cell is at least 150 wide so the name below fits. A 32-wide icon at x=14 moves x to
    // 14+150+14=178.
    const int cellW = std::max(image.width, 150);
    // Wraps when the cell would pass 1666 (sheet width less the gap). The next row starts below
    // the tallest picture plus label and gap.
    if (x + cellW > kSheetWidth - kGap) {
      x = kGap;
      y += rowHeight + kLabel + kGap;
      rowHeight = 0;
    }
    placed.push_back({&file, image, x, y});
    x += cellW + kGap;
    rowHeight = std::max(rowHeight, image.height);
  }
  const int height = y + rowHeight + kLabel + kGap;
  Canvas sheet(kSheetWidth, height);
  sheet.Clear(Hex(0xFFFFFF));
  for (const Placed& p : placed) {
    // A checkerboard behind each picture shows its transparency.
    sheet.FillRect({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.x + p.image.width),
                    static_cast<float>(p.y + p.image.height)},
                   [](float cx, float cy) {
                     // 6-pixel squares in sheet coordinates, so the pattern lines up across cells.
                     const bool dark = (static_cast<int>(cx) / 6 + static_cast<int>(cy) / 6) % 2;
                     return Hex(dark ? 0xD8D8D8 : 0xF4F4F4);
                   });
    Canvas picture(p.image.width, p.image.height);
    for (int py = 0; py < p.image.height; ++py)
      for (int px = 0; px < p.image.width; ++px) {
        const Rgba c = p.image.At(px, py);
        // Fully transparent pixels are skipped so the checkerboard shows through. Other pixels
        // become 0–1 float colours.
        if (c.a == 0) continue;
        picture.FillRect({static_cast<float>(px), static_cast<float>(py), static_cast<float>(px + 1),
                          static_cast<float>(py + 1)},
                         Solid(Colour{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}));
      }
    sheet.Draw(picture, p.x, p.y);
    // With no "\" in the path, npos+1 is 0 and the whole path is used.
    std::string name = p.file->path.substr(p.file->path.find_last_of('\\') + 1);
    DrawTextAt(sheet, name, 11, false, p.x, p.y + p.image.height + 3, Solid(Hex(0x333333)));
  }
  WriteIfChanged(file, EncodePng(sheet.Flatten(Hex(0xFFFFFF))));
}

}  // namespace skin
