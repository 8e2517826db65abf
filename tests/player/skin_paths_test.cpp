#include "player/core/skin_paths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/skin/skin_table.h"
#include "zuvo/utf.h"

namespace zuvo::player {
namespace {

// The generator paints what the player reads: a path missing from its table
// (in any letter case) would leave a control blank in the product.
TEST(SkinPaths, EveryPlayerPathIsInTheSkinTable) {
  std::vector<std::string> table;
  for (const auto& f : skin::SkinFiles()) table.push_back(AsciiLowered(f.path));
  const auto paths = PlayerSkinPaths();
  EXPECT_EQ(paths.size(), 15u);
  for (auto p : paths) {
    const std::string lowered = AsciiLowered(Utf16ToUtf8(p));
    EXPECT_NE(std::find(table.begin(), table.end(), lowered), table.end()) << lowered;
  }
}

}  // namespace
}  // namespace zuvo::player
