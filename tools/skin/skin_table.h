// The table of every skin file the programs read: where it goes under the
// program folder, its format and size, how it is cut, and who reads it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/skin/art/artwork.h"
#include "tools/skin/codec/image.h"

namespace skin {

enum class Format {
  kBmp24,               // opaque Windows bitmap
  kBmp32Premultiplied,  // 32 bpp with premultiplied alpha (AlphaBlend source)
  kGif,                 // one frame
  kGifAnimated,         // looping frames
  kPng,                 // 8-bit RGBA
  kIco,
  kCur,
};

struct SkinFile {
  std::string path;      // relative to the program folder, "\" separators
  Format format;
  int width;             // of the picture (the first one for icons)
  int height;
  int slices;            // equal horizontal state images (1: a plain picture)
  bool magentaKey;       // RGB(255, 0, 255) marks transparent pixels
  std::string layout;    // cells and pieces, as the reader cuts them
  std::string usedBy;
  std::function<Artwork()> paint;
};

[[nodiscard]] const std::vector<SkinFile>& SkinFiles();

// Icons for the programs' resources (not part of the skin tree).
struct AppIconFile {
  std::string name;
  std::function<Artwork()> paint;
};
[[nodiscard]] const std::vector<AppIconFile>& AppIconFiles();

// Encodes one file's artwork in its format.
[[nodiscard]] Bytes EncodeSkinFile(Format format, const Artwork& art);

}  // namespace skin
