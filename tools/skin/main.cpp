// skin_generator: paints the product's skin tree.
//   skin_generator --out <program folder> [--icons <folder>] [--contact-sheet <file.png>]
#include <cstdio>
#include <exception>
#include <string>

#include "tools/skin/skin_writer.h"

int main(int argc, char** argv) {
  std::string out, icons, sheet;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--out") out = argv[i + 1];
    else if (flag == "--icons") icons = argv[i + 1];
    else if (flag == "--contact-sheet") sheet = argv[i + 1];
    else {
      std::fprintf(stderr, "skin_generator: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  if (out.empty() && icons.empty() && sheet.empty()) {
    std::fprintf(stderr, "usage: skin_generator --out <program folder> [--icons <folder>] [--contact-sheet <file.png>]\n");
    return 2;
  }
  try {
    if (!out.empty()) skin::WriteSkinTree(out);
    if (!icons.empty()) skin::WriteAppIcons(icons);
    if (!sheet.empty()) skin::WriteContactSheet(sheet);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skin_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
