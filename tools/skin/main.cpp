// skin_generator: paints the product's skin tree.
//   skin_generator --out <program folder> [--icons <folder>] [--contact-sheet <file.png>]
//                  [--manifest <file.txt>] [--setup-art <folder>]
//   skin_generator --list        (the table as Markdown)
#include <cstdio>
#include <exception>
#include <string>

#include <filesystem>
#include <fstream>

#include "tools/skin/art/setup_pictures.h"
#include "tools/skin/codec/jpeg_writer.h"
#include "tools/skin/skin_table.h"
#include "tools/skin/skin_writer.h"

namespace {

// Labels for the --list table; every case returns, so "?" comes back only for a value outside the
// seven named enumerators.
const char* FormatName(skin::Format f) {
  switch (f) {
    case skin::Format::kBmp24: return "BMP 24-bit";
    case skin::Format::kBmp32Premultiplied: return "BMP 32-bit premultiplied";
    case skin::Format::kGif: return "GIF";
    case skin::Format::kGifAnimated: return "GIF animated";
    case skin::Format::kPng: return "PNG RGBA";
    case skin::Format::kIco: return "ICO";
    case skin::Format::kCur: return "CUR";
  }
  return "?";
}

// Prints one Markdown row per SkinFile in table order; a keyed entry gets the key colour after its
// format, so MainMenu.bmp shows "BMP 24-bit, key RGB(255, 0, 255)".
void PrintTable() {
  std::printf("| path | format | size | layout | used by |\n|---|---|---|---|---|\n");
  for (const skin::SkinFile& f : skin::SkinFiles()) {
    std::printf("| %s | %s%s | %d x %d | %s | %s |\n", f.path.c_str(), FormatName(f.format),
                f.magentaKey ? ", key RGB(255, 0, 255)" : "", f.width, f.height, f.layout.c_str(), f.usedBy.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --list counts only as the sole argument; next to any other argument it reaches the pair parser
  // below and is rejected as unknown.
  if (argc == 2 && std::string(argv[1]) == "--list") {
    PrintTable();
    return 0;
  }
  std::string out, icons, sheet, manifest, setupArt;
  // Arguments are read as flag and value pairs, so a value is never taken for a flag; a repeated
  // flag keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--out") out = argv[i + 1];
    else if (flag == "--icons") icons = argv[i + 1];
    else if (flag == "--contact-sheet") sheet = argv[i + 1];
    else if (flag == "--manifest") manifest = argv[i + 1];
    else if (flag == "--setup-art") setupArt = argv[i + 1];
    else {
      // Exit code 2 marks a usage error and comes before anything is written.
      std::fprintf(stderr, "skin_generator: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  // At least one output must be asked for; any mix of them may be combined in one run.
  if (out.empty() && icons.empty() && sheet.empty() && manifest.empty() && setupArt.empty()) {
    std::fprintf(stderr, "usage: skin_generator --out <program folder> [--icons <folder>] [--contact-sheet <file.png>] "
                 "[--manifest <file.txt>]\n");
    return 2;
  }
  // Outputs run in a fixed order; the first exception stops the rest, leaving earlier outputs on
  // disk, and exit code 1 sets it apart from a usage error.
  try {
    if (!out.empty()) skin::WriteSkinTree(out);
    if (!icons.empty()) skin::WriteAppIcons(icons);
    if (!sheet.empty()) skin::WriteContactSheet(sheet);
    if (!manifest.empty()) skin::WriteManifest(manifest);
    if (!setupArt.empty()) {
      // Creates missing parent folders too and succeeds when the folder already exists.
      std::filesystem::create_directories(setupArt);
      for (const auto& picture : skin::SetupPictures()) {
        // Each picture is encoded as JPEG at the default quality of 90 and written under its own
        // name in the folder, replacing any file of that name.
        const skin::Bytes bytes = skin::EncodeJpeg(picture.image);
        std::ofstream(std::filesystem::path(setupArt) / picture.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skin_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
