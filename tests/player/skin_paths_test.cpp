#include "player/core/skin_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "tools/skin/skin_table.h"
#include "zuvo/utf.h"

namespace zuvo::player {
namespace {

namespace fs = std::filesystem;

// A Windows path under the program folder found in the generated tree the way
// Windows finds it: each part compared without regard to letter case.
std::optional<fs::path> FindInTree(const std::string& windowsPath) {
  fs::path at = ZUVO_SKIN_TREE;
  std::string rest = windowsPath;
  while (!rest.empty()) {
    const size_t cut = rest.find('\\');
    const std::string part = AsciiLowered(rest.substr(0, cut));
    rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
    std::optional<fs::path> next;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(at, ec))
      if (AsciiLowered(entry.path().filename().string()) == part) next = entry.path();
    if (!next) return std::nullopt;
    at = *next;
  }
  return at;
}

// A Windows bitmap with a picture in it: "BM", a header, width and height.
bool IsBitmapWithPixels(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  auto i32 = [&b](size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<unsigned>(b[at + 3]) << 24));
  };
  const std::int32_t dataAt = i32(10), width = i32(18), height = i32(22);
  return width > 0 && height != 0 && dataAt >= 54 && static_cast<size_t>(dataAt) < b.size();
}

// The generator paints what the player reads: a path missing from its table
// or from the tree it writes (in any letter case) would leave a control
// blank in the product.
TEST(SkinPaths, EveryPlayerPathIsInTheSkinTable) {
  std::vector<std::string> table;
  for (const auto& f : skin::SkinFiles()) table.push_back(AsciiLowered(f.path));
  const auto paths = PlayerSkinPaths();
  EXPECT_EQ(paths.size(), 15u);
  for (auto p : paths) {
    const std::string path = Utf16ToUtf8(p);
    EXPECT_NE(std::find(table.begin(), table.end(), AsciiLowered(path)), table.end()) << path;
    const std::optional<fs::path> file = FindInTree(path);
    ASSERT_TRUE(file.has_value()) << path << " is not in the generated tree " << ZUVO_SKIN_TREE;
    EXPECT_TRUE(IsBitmapWithPixels(*file)) << file->string();
  }
}

}  // namespace
}  // namespace zuvo::player
