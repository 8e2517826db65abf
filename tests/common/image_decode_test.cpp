// The shared picture decoder: pictures within the caps decode; a header that
// claims too many pixels is refused before anything is decoded or allocated.
// Fixtures are written with stb_image_write (native tree only).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zuvo/image_decode.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace zuvo::image {
namespace {

using Bytes = std::vector<unsigned char>;

// stb_image_write callback: appends each written chunk to the Bytes passed as context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// RGBA pixels: pixel i has red i, green 2i, blue 3i, alpha 255 - i.
std::vector<unsigned char> Gradient(int w, int h) {
  // The unsigned char casts keep each value modulo 256, so larger pictures repeat the pattern.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) {
    rgba[4 * i + 0] = static_cast<unsigned char>(i);
    rgba[4 * i + 1] = static_cast<unsigned char>(2 * i);
    rgba[4 * i + 2] = static_cast<unsigned char>(3 * i);
    rgba[4 * i + 3] = static_cast<unsigned char>(255 - i);
  }
  return rgba;
}

Bytes Png(int w, int h) {
  Bytes out;
  auto rgba = Gradient(w, h);
  stbi_write_png_to_func(Append, &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

Bytes Jpeg(int w, int h) {
  Bytes out;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3, 0);
  // Only the red byte of each RGB triple is set; green and blue stay 0.
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200;  // red
  stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), 90);
  return out;
}

void PutBig32(Bytes& b, std::size_t at, std::uint32_t v) {
  // Writes v big-endian, most significant byte first, the way PNG headers store integers.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// A PNG whose header claims w x h (the pixel data stays that of a 2 x 2).
Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
  Bytes b = Png(2, 2);
  // Width and height sit at bytes 16 and 20: after the 8-byte signature come the IHDR chunk's
  // 4-byte length and 4-byte type.
  PutBig32(b, 16, w);
  PutBig32(b, 20, h);
  return b;
}

// A JPEG whose frame header (SOF0) claims w x h.
Bytes JpegClaiming(std::uint16_t w, std::uint16_t h) {
  Bytes b = Jpeg(8, 8);
  // Scans for the SOF0 marker FF C0; after the marker come a 2-byte length and a 1-byte precision,
  // so the height sits at offsets 5 and 6 and the width at 7 and 8, big-endian, and the bound
  // keeps offset 8 inside the buffer.
  for (std::size_t i = 2; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b[i + 5] = static_cast<unsigned char>(h >> 8);
      b[i + 6] = static_cast<unsigned char>(h);
      b[i + 7] = static_cast<unsigned char>(w >> 8);
      b[i + 8] = static_cast<unsigned char>(w);
      return b;
    }
  }
  ADD_FAILURE() << "no SOF0 in the written JPEG";
  return b;
}

// 1 x 1 GIF89a with two frames (black, then white), 100 ms each.
Bytes TwoFrameGif() {
  return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
          0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
          0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
}

// Files of at most 8 << 20 bytes and pictures of at most 1024 * 1024 pixels, so a 1024 x 1024
// picture is exactly at the cap.
constexpr DecodeLimits kTileLimits{8u << 20, 1024 * 1024};

TEST(ImageDecode, PngDecodesToStraightBgraTopRowFirst) {
  DecodeResult r = DecodePicture(Png(3, 2), kTileLimits);
  ASSERT_EQ(r.status, DecodeStatus::kOk);
  EXPECT_EQ(r.picture.width, 3);
  EXPECT_EQ(r.picture.height, 2);
  ASSERT_EQ(r.picture.FrameCount(), 1);
  for (std::uint32_t i = 0; i < 6; ++i) {
    // Straight BGRA packed as 0xAARRGGBB: for i = 1 that is alpha 254, red 1, green 2 and blue 3,
    // giving 0xFE010203.
    const std::uint32_t expected = ((255 - i) << 24) | (i << 16) | ((2 * i) << 8) | (3 * i);
    EXPECT_EQ(r.picture.Frame(0)[i], expected) << i;
  }
}

TEST(ImageDecode, JpegDecodes) {
  DecodeResult r = DecodePicture(Jpeg(16, 16), kTileLimits);
  ASSERT_EQ(r.status, DecodeStatus::kOk);
  EXPECT_EQ(r.picture.width, 16);
  const std::uint32_t p = r.picture.Frame(0)[0];
  // JPEG is lossy, so red is checked within 8 of 200 and blue only as near zero, while alpha comes
  // out opaque.
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 8);
  EXPECT_LT(static_cast<int>(p & 0xFF), 12);
}

TEST(ImageDecode, HeadersClaimingTooManyPixelsAreRefusedWithoutDecoding) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // 1025 x 1024 is one column over the cap, and 1 x 1048577 one pixel over although its width
  // alone is tiny.
  const Case cases[] = {
      {"jpeg 11500 x 11500", JpegClaiming(11500, 11500)},
      {"jpeg 1025 x 1024", JpegClaiming(1025, 1024)},
      {"png 8000 x 8000", PngClaiming(8000, 8000)},
      {"png 1 x 1048577", PngClaiming(1, 1024 * 1024 + 1)},
  };
  for (const auto& c : cases) {
    // The allocation seam records the largest single allocation; it is reset for each case so
    // every case is judged on its own.
    testing::ResetLargestAllocation();
    EXPECT_EQ(DecodePicture(c.bytes, kTileLimits).status, DecodeStatus::kTooManyPixels) << c.what;
    EXPECT_LT(testing::LargestAllocation(), 64u * 1024) << c.what;  // header parsing only
  }
  // Exactly at the cap is allowed (the data is that of a small picture, so
  // the decode itself then fails: not for its size).
  EXPECT_NE(DecodePicture(PngClaiming(1024, 1024), kTileLimits).status, DecodeStatus::kTooManyPixels);
}

TEST(ImageDecode, TheAllocationSeamSeesARealDecode) {
  testing::ResetLargestAllocation();
  ASSERT_TRUE(DecodePicture(Png(512, 512), kTileLimits).ok());
  // A 512 x 512 picture needs at least 512 * 512 * 4 = 1048576 bytes for its BGRA pixels, so the
  // seam has to see that much.
  EXPECT_GE(testing::LargestAllocation(), 512u * 512 * 4);
}

TEST(ImageDecode, EmptyJunkAndOversizedFilesAreRefused) {
  EXPECT_EQ(DecodePicture(Bytes{}, kTileLimits).status, DecodeStatus::kEmpty);
  const std::string junk = "not a picture at all";
  EXPECT_EQ(DecodePicture(Bytes(junk.begin(), junk.end()), kTileLimits).status, DecodeStatus::kNotAnImage);
  Bytes png = Png(4, 4);
  // The file cap is inclusive: one byte under the PNG's size refuses it, and exactly its size
  // decodes.
  EXPECT_EQ(DecodePicture(png, DecodeLimits{png.size() - 1, 1024}).status, DecodeStatus::kFileTooLarge);
  EXPECT_EQ(DecodePicture(png, DecodeLimits{png.size(), 1024}).status, DecodeStatus::kOk);
  // Half of a valid PNG is reported as not an image.
  Bytes cut(png.begin(), png.begin() + png.size() / 2);
  EXPECT_EQ(DecodePicture(cut, kTileLimits).status, DecodeStatus::kNotAnImage);
}

TEST(ImageDecode, GifAnimationIsKeptOnlyWithinItsCap) {
  const Bytes gif = TwoFrameGif();
  // A PNG counts as zero GIF frames.
  EXPECT_EQ(CountGifFrames(gif), 2);
  EXPECT_EQ(CountGifFrames(Png(2, 2)), 0);

  // The third limit caps the frame count: 2 keeps both frames together with their 100 ms delays.
  DecodeResult all = DecodePicture(gif, DecodeLimits{1 << 20, 16, 2}, Frames::kAll);
  ASSERT_TRUE(all.ok());
  ASSERT_EQ(all.picture.FrameCount(), 2);
  EXPECT_EQ(all.picture.delaysMs, (std::vector<int>{100, 100}));
  // Black, then white, both opaque, as 0xAARRGGBB.
  EXPECT_EQ(all.picture.Frame(0)[0], 0xFF000000u);
  EXPECT_EQ(all.picture.Frame(1)[0], 0xFFFFFFFFu);

  // With the cap at 1 the decode still succeeds and keeps only the first frame, the same as asking
  // for Frames::kFirst under a high cap.
  DecodeResult capped = DecodePicture(gif, DecodeLimits{1 << 20, 16, 1}, Frames::kAll);
  ASSERT_TRUE(capped.ok());
  EXPECT_EQ(capped.picture.FrameCount(), 1);
  EXPECT_EQ(DecodePicture(gif, DecodeLimits{1 << 20, 16, 1 << 20}, Frames::kFirst).picture.FrameCount(), 1);
}

}  // namespace
}  // namespace zuvo::image
