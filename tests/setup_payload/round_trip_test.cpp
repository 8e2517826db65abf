// Writer then reader, for every shape and every coding: the same script and
// byte-identical files.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "payload_test_support.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;
using testing::MixedBytes;

// The three layouts the writer can produce; Write maps each one to its own writer call and fills
// the matching part of the image set.
enum class Shape { Appended, MediaBlob, Volumes };

// File contents are kept apart from parts so each test can compare ReadBack output with data[i]
// directly.
struct Fixture {
  std::vector<Bytes> data;
  PayloadParts parts;
};

Fixture MakeFixture() {
  Fixture f;
  f.data = {
      MixedBytes(3, 1),          // a few bytes
      {},                        // a 0-byte file
      MixedBytes(300'000, 2),    // several blocks, spans volumes
      MixedBytes(70'000, 3),     // setup-time file
      MixedBytes(65'536, 4),     // exactly one block
  };
  f.parts.script = MixedBytes(900, 9);
  f.parts.codecImage = MixedBytes(123, 10);
  f.parts.mediaImage = MixedBytes(45, 11);
  f.parts.uninstallerImage = MixedBytes(678, 12);
  // Ids are 1-based, so only index 3 (the 70 000-byte file, id 4) is flagged as a setup-time file;
  // the volume test expects it first in volume 1.
  for (std::uint32_t i = 0; i < f.data.size(); ++i) f.parts.files.push_back({i + 1, f.data[i], i == 3});
  return f;
}

// The default volume size is 102 400 bytes; the fixture's 435 539 file bytes exceed four such
// volumes, so Stored coding needs at least the three volumes the volume test asserts.
testing::PayloadImageSet Write(Shape shape, const PayloadParts& parts, const PayloadWriterOptions& options,
                               std::uint64_t volumeSize = 100 * 1024) {
  testing::PayloadImageSet set;
  switch (shape) {
    // The appended payload is written behind 2048 fixed bytes (seed 77), so in this shape the
    // payload does not start at offset 0 of the image.
    case Shape::Appended: set.single = WriteAppendedPayload(MixedBytes(2048, 77), parts, options); break;
    case Shape::MediaBlob: set.single = WriteMediaBlob(parts, options); break;
    case Shape::Volumes:
      // Only this shape sets useVolumes, which makes ReadIndex parse setupDat and ReadBack open
      // volumes by number.
      set.volumes = WriteVolumePayload(parts, options, volumeSize);
      set.useVolumes = true;
      break;
  }
  return set;
}

PayloadWriterOptions Options(ChunkCoding coding) {
  PayloadWriterOptions o;
  o.coding = coding;
  // Only Codec coding gets an encoder; the WriterLimits test shows the writer throws
  // std::invalid_argument when Codec has none.
  if (coding == ChunkCoding::Codec) o.codecEncoder = [](std::span<const std::uint8_t> b) { return kelzip::Encode(b); };
  return o;
}

// Parameterised over shape and coding; Combine below yields all 3 × 3 = 9 pairs.
class RoundTrip : public ::testing::TestWithParam<std::tuple<Shape, ChunkCoding>> {};

TEST_P(RoundTrip, SameScriptImagesAndFiles) {
  const auto [shape, coding] = GetParam();
  const Fixture f = MakeFixture();
  const testing::PayloadImageSet set = Write(shape, f.parts, Options(coding));
  const PayloadIndex index = testing::ReadIndex(set);
  // ASSERT, not EXPECT: with no index present, the accessor checks below would be meaningless.
  ASSERT_TRUE(index.Present());
  EXPECT_EQ(index.Coding(), coding);
  EXPECT_EQ(Bytes(index.Script().begin(), index.Script().end()), f.parts.script);
  EXPECT_EQ(Bytes(index.Image(PayloadImage::Codec).begin(), index.Image(PayloadImage::Codec).end()), f.parts.codecImage);
  EXPECT_EQ(Bytes(index.Image(PayloadImage::Media).begin(), index.Image(PayloadImage::Media).end()), f.parts.mediaImage);
  // The fixture sets no SevenZip image, so reading it must give an empty span rather than another
  // image's bytes.
  EXPECT_TRUE(index.Image(PayloadImage::SevenZip).empty());
  EXPECT_EQ(Bytes(index.Image(PayloadImage::Uninstaller).begin(), index.Image(PayloadImage::Uninstaller).end()),
            f.parts.uninstallerImage);
  // ReadBack always builds a LinkedKelzipCodec, but the decoder follows the coding stored in the
  // index.
  for (std::uint32_t i = 0; i < f.data.size(); ++i) EXPECT_EQ(testing::ReadBack(set, index, i + 1), f.data[i]) << "file " << i + 1;
  // Exactly one record per file without volumes, 0-byte file included.
  if (shape != Shape::Volumes) {
    for (std::uint32_t i = 0; i < f.data.size(); ++i) EXPECT_EQ(index.ChunksOf(i + 1).size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(AllShapesAndCodings, RoundTrip,
                         ::testing::Combine(::testing::Values(Shape::Appended, Shape::MediaBlob, Shape::Volumes),
                                            ::testing::Values(ChunkCoding::Stored, ChunkCoding::Zlib,
                                                              ChunkCoding::Codec)));

TEST(RoundTripVolumes, FileSpansVolumesAndSetupFilesLieInVolumeOne) {
  const Fixture f = MakeFixture();
  const testing::PayloadImageSet set = Write(Shape::Volumes, f.parts, Options(ChunkCoding::Stored));
  const PayloadIndex index = testing::ReadIndex(set);
  EXPECT_GE(set.volumes.volumes.size(), 3u);
  for (const auto& v : set.volumes.volumes) EXPECT_FALSE(v.empty());
  // The setup-time file (id 4) is written first, into volume 1.
  ASSERT_EQ(index.ChunksOf(4).size(), 1u);
  EXPECT_EQ(index.ChunksOf(4)[0].volume, 1u);
  EXPECT_EQ(index.ChunksOf(4)[0].offset, 0u);
  // The 300 000-byte file has records in consecutive volumes, in order.
  const auto records = index.ChunksOf(3);
  ASSERT_GE(records.size(), 2u);
  // Volume numbers must rise by exactly 1 from one record to the next, so a file never skips a
  // volume.
  for (std::size_t i = 1; i < records.size(); ++i) EXPECT_EQ(records[i].volume, records[i - 1].volume + 1);
  // No volume holds more than its size unless one block alone is larger.
  for (std::size_t v = 1; v < set.volumes.volumes.size(); ++v) EXPECT_LE(set.volumes.volumes[v].size(), 100u * 1024);
  // The setup data file holds only the index and trailer.
  EXPECT_EQ(index.Trailer()[kIndexOffsetWord], 0u);
}

TEST(RoundTripVolumes, MissingSecondVolumeIsAnError) {
  const Fixture f = MakeFixture();
  testing::PayloadImageSet set = Write(Shape::Volumes, f.parts, Options(ChunkCoding::Zlib));
  const PayloadIndex index = testing::ReadIndex(set);
  // The index was read before the shrink and still lists records in volume 2, while ReadBack's
  // volume factory throws PayloadError for any number above the vector's size.
  set.volumes.volumes.resize(1);
  // File 3 holds 300 000 bytes, so it spans volumes and needs the volume that was removed.
  EXPECT_THROW(testing::ReadBack(set, index, 3), PayloadError);
}

// Tens of megabytes once, zlib-coded, appended.
TEST(RoundTripLarge, ThirtyMegabytes) {
  // 30u << 20 is 31 457 280 bytes, enough for hundreds of blocks.
  const Bytes big = MixedBytes(30u << 20, 5);
  PayloadParts parts;
  parts.script = {1, 2, 3};
  parts.files.push_back({7, big, false});
  const testing::PayloadImageSet set = Write(Shape::Appended, parts, Options(ChunkCoding::Zlib));
  const PayloadIndex index = testing::ReadIndex(set);
  const Bytes back = testing::ReadBack(set, index, 7);
  ASSERT_EQ(back.size(), big.size());
  // EXPECT_TRUE on == rather than EXPECT_EQ, so a mismatch does not print 30 MiB of bytes.
  EXPECT_TRUE(back == big);
}

TEST(WriterLimits, CodingTwoNeedsAnEncoder) {
  PayloadParts parts;
  PayloadWriterOptions o;
  o.coding = ChunkCoding::Codec;
  // The parts are empty, yet Codec coding without a codecEncoder still throws
  // std::invalid_argument.
  EXPECT_THROW(WriteMediaBlob(parts, o), std::invalid_argument);
}

}  // namespace
}  // namespace zuvo::setup
