// Round trips of the skin's image writers through stb_image, an independent
// decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "decoded.h"
#include "tools/skin/codec/bmp_writer.h"
#include "tools/skin/codec/gif_writer.h"
#include "tools/skin/codec/ico_writer.h"
#include "tools/skin/codec/png_writer.h"

namespace skintest {
namespace {

// Deterministic pseudo-random pixels.
Image Noise(int w, int h, unsigned seed, bool alpha, int levels = 256) {
  // The LCG state comes from seed, so the same seed always gives the same image.
  Image image(w, h);
  unsigned s = seed;
  auto next = [&s, levels] {
    s = s * 1103515245u + 12345u;
    // Bits 16 and up are reduced to levels steps and spread over 0-255: with levels = 4 the values
    // are 0, 85, 170 and 255. max(1, ...) keeps levels = 1 from dividing by zero.
    return static_cast<std::uint8_t>(((s >> 16) % levels) * (255 / std::max(1, levels - 1)));
  };
  // A braced initialiser evaluates its next() calls left to right, so the channel order is fixed
  // for every compiler.
  for (auto& p : image.pixels) p = {next(), next(), next(), alpha ? next() : std::uint8_t{255}};
  return image;
}

TEST(PngWriter, RoundTripsEveryByte) {
  // Covers a single pixel, odd sizes and a larger picture; the seed differs for each width.
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 33}}) {
    const Image original = Noise(w, h, 7u + w, true);
    Image decoded;
    ASSERT_TRUE(Decode(skin::EncodePng(original), decoded));
    EXPECT_EQ(decoded.width, w);
    EXPECT_EQ(decoded.height, h);
    // Exact equality, alpha included, because PNG is lossless.
    EXPECT_TRUE(decoded.pixels == original.pixels) << w << "x" << h;
  }
}

TEST(BmpWriter, TwentyFourBitRoundTripsWithRowPadding) {
  // These widths give rows of 3, 6, 9, 15 and 222 bytes, which need 1, 2, 3, 1 and 2 bytes of
  // padding to reach a multiple of 4.
  for (int w : {1, 2, 3, 5, 74}) {
    const Image original = Noise(w, 4, 11u + w, false);
    const Bytes bytes = skin::EncodeBmp24(original);
    // Offset 28 is the bit count in the info header; offset 2 is the file size, which must equal
    // the whole buffer.
    EXPECT_EQ(U16(bytes, 28), 24u);
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    Image decoded;
    ASSERT_TRUE(Decode(bytes, decoded));
    EXPECT_TRUE(decoded.pixels == original.pixels) << "width " << w;
  }
}

TEST(BmpWriter, ThirtyTwoBitStoresPremultipliedBgra) {
  Image image(2, 1);
  image.At(0, 0) = {200, 100, 50, 128};
  image.At(1, 0) = {255, 255, 255, 0};
  const Bytes bytes = skin::EncodeBmp32Premultiplied(image);
  ASSERT_EQ(U16(bytes, 28), 32u);
  // Offset 10 holds where the pixel data starts.
  const std::size_t pixels = U32(bytes, 10);
  // B, G, R scaled by 128/255, then alpha.
  EXPECT_EQ(bytes[pixels + 0], 25);
  EXPECT_EQ(bytes[pixels + 1], 50);
  EXPECT_EQ(bytes[pixels + 2], 100);
  EXPECT_EQ(bytes[pixels + 3], 128);
  // Alpha 0 scales white down to zero, so a clear pixel must be all zero.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(bytes[pixels + i], 0) << "a clear pixel must be all zero";
}

TEST(GifWriter, FewColoursRoundTripExactlyThroughManyTableResets) {
  // 64 colours of noise: thousands of LZW codes, so the table fills and
  // restarts many times.
  const Image original = Noise(300, 200, 5u, false, 4);
  int w = 0, h = 0;
  const Bytes bytes = skin::EncodeGif({{original, 0}});
  EXPECT_EQ(GifFrames(bytes, w, h), 1);
  Image decoded;
  ASSERT_TRUE(Decode(bytes, decoded));
  EXPECT_TRUE(decoded.pixels == original.pixels);
}

TEST(GifWriter, ManyColoursStayClose) {
  Image gradient(256, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x)
      gradient.At(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(255 - x), 255};
  Image decoded;
  ASSERT_TRUE(Decode(skin::EncodeGif({{gradient, 0}}), decoded));
  double error = 0;
  for (std::size_t i = 0; i < gradient.pixels.size(); ++i) {
    error += std::abs(decoded.pixels[i].r - gradient.pixels[i].r) + std::abs(decoded.pixels[i].g - gradient.pixels[i].g) +
             std::abs(decoded.pixels[i].b - gradient.pixels[i].b);
  }
  EXPECT_LT(error / (3.0 * gradient.pixels.size()), 6.0);
}

TEST(GifWriter, ClearPixelsBecomeTransparentAndFramesAnimate) {
  Image a(4, 4, {10, 20, 30, 255}), b(4, 4, {200, 20, 30, 255});
  // A fully clear pixel must come back transparent; the partial alpha sits in the second frame,
  // which Decode does not read.
  a.At(0, 0).a = 0;
  b.At(3, 3).a = 100;
  const Bytes bytes = skin::EncodeGif({{a, 5}, {b, 5}, {a, 5}});
  int w = 0, h = 0;
  EXPECT_EQ(GifFrames(bytes, w, h), 3);
  EXPECT_EQ(w, 4);
  Image first;
  ASSERT_TRUE(Decode(bytes, first));
  // In the first frame only the cleared pixel is transparent, and its neighbours keep their exact
  // colour.
  EXPECT_EQ(first.At(0, 0).a, 0);
  EXPECT_EQ(first.At(1, 0), (Rgba{10, 20, 30, 255}));
}

TEST(IconWriter, DirectoryDescribesEachImageAndCursorHotSpot) {
  Image small(16, 16, {255, 0, 0, 255}), large(32, 32, {0, 0, 255, 0});
  // The small icon is opaque red; the large one is fully clear.
  const Bytes ico = skin::EncodeIco({{small}, {large}});
  int type = 0;
  std::vector<IconEntry> entries;
  ASSERT_TRUE(ReadIconDirectory(ico, type, entries));
  EXPECT_EQ(type, 1);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].width, 16);
  EXPECT_EQ(entries[0].dibHeight, 32) << "colour and mask rows";
  EXPECT_EQ(entries[0].bitCount, 32);
  EXPECT_EQ(entries[1].width, 32);
  // 32 x 32 x 4 colour bytes + 32 rows of 4 mask bytes + header.
  EXPECT_EQ(entries[1].size, 40u + 4096u + 128u);
  // The clear icon's AND mask is all ones.
  EXPECT_EQ(ico[entries[1].offset + 40 + 4096], 0xFF);
  // The opaque 16 x 16 icon's mask starts after 40 header bytes and 16 * 16 * 4 = 1024 colour
  // bytes, and its first byte is all zeros.
  EXPECT_EQ(ico[entries[0].offset + 40 + 1024], 0x00);

  // Each cursor image carries its hot spot, here (3, 9).
  const Bytes cur = skin::EncodeCur({{small, 3, 9}});
  entries.clear();
  ASSERT_TRUE(ReadIconDirectory(cur, type, entries));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(entries[0].hotX, 3);
  EXPECT_EQ(entries[0].hotY, 9);
}

TEST(Writers, RejectEmptyPictures) {
  EXPECT_THROW((void)skin::EncodePng(Image()), std::invalid_argument);
  EXPECT_THROW((void)skin::EncodeBmp24(Image()), std::invalid_argument);
  EXPECT_THROW((void)skin::EncodeGif({}), std::invalid_argument);
  EXPECT_THROW((void)skin::EncodeIco({}), std::invalid_argument);
  // A side of 300 cannot be stored in an entry's one-byte width, where 0 stands for 256.
  EXPECT_THROW((void)skin::EncodeIco({{Image(300, 300)}}), std::invalid_argument);
}

}  // namespace
}  // namespace skintest
