// Image decoding of the built-in browser under Wine: an animated GIF keeps
// its frames and delays and advances by them; junk and oversized images are
// refused without a crash.
#include <gtest/gtest.h>

#include <string>

#include "platform/browser/win32/image_cache.h"

namespace zuvo::browser {
namespace {

// 1 x 1 GIF89a, two frames (black, then white), 100 ms each.
std::string TwoFrameGif() {
  const unsigned char bytes[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen 1x1, 2-colour table
      0, 0, 0, 255, 255, 255,                                 // black, white
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,                          // 100 ms
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,   // pixel = index 0
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,   // pixel = index 1
      0x3B};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(ImageCacheTest, AnimatedGifAdvancesByItsDelays) {
  auto image = DecodeImage(TwoFrameGif());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 1);
  ASSERT_EQ(image->frames.size(), 2u);
  EXPECT_EQ(image->delaysMs, (std::vector<int>{100, 100}));
  ImageCache cache;
  cache.Store(u"a.gif", std::move(image));
  EXPECT_TRUE(cache.AnyAnimated());
  EXPECT_FALSE(cache.Tick(60));
  EXPECT_EQ(cache.Find(u"a.gif")->currentFrame, 0u);
  EXPECT_TRUE(cache.Tick(60));
  EXPECT_EQ(cache.Find(u"a.gif")->currentFrame, 1u);
  EXPECT_TRUE(cache.Tick(100));
  EXPECT_EQ(cache.Find(u"a.gif")->currentFrame, 0u);  // loops
}

TEST(ImageCacheTest, JunkAndOversizedImagesAreRefused) {
  EXPECT_FALSE(DecodeImage(""));
  EXPECT_FALSE(DecodeImage("not an image at all"));
  std::string huge = TwoFrameGif();
  huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF);  // 65535 x 65535
  EXPECT_FALSE(DecodeImage(huge));
  ImageCache cache;
  cache.Store(u"bad", nullptr);
  EXPECT_EQ(cache.StateOf(u"bad"), ImageCache::State::kFailed);
  EXPECT_EQ(cache.StateOf(u"other"), ImageCache::State::kMissing);
}

}  // namespace
}  // namespace zuvo::browser
