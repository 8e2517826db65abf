/*
 * Checks ThumbnailPath against a table: ordinary names, including CJK text and an apostrophe,
 * become dir + "Jpgs\" + name + ".jpg", while a climb out of the folder, "..", a reserved device
 * name with or without an extension, a colon and the empty name give no path at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/core/thumbnail_path.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

struct ThumbCase {
  std::u16string name;
  std::optional<std::u16string> path;
};

TEST(ThumbnailPath, OnlySafeNamesGetAFileInsideJpgs) {
  const std::u16string dir = u"C:\\Zuvo\\";
  const ThumbCase cases[] = {
      {u"方块消除", u"C:\\Zuvo\\Jpgs\\方块消除.jpg"},
      {u"tom's", u"C:\\Zuvo\\Jpgs\\tom's.jpg"},
      {u"SpaceRocks", u"C:\\Zuvo\\Jpgs\\SpaceRocks.jpg"},
      {u"..\\..\\evil", std::nullopt},
      {u"..", std::nullopt},
      {u"CON", std::nullopt},
      {u"con .txt", std::nullopt},
      {u"a:b", std::nullopt},
      {u"", std::nullopt},
  };
  // The name is printed as UTF-8 on failure so the failing case can be read in the log.
  for (const auto& c : cases) EXPECT_EQ(ThumbnailPath(dir, c.name), c.path) << Utf16ToUtf8(c.name);
}

}  // namespace
}  // namespace zuvo::client
