// The codec's blocks carry a checksum: any changed byte of codec-coded data,
// in a block or in the chunk that frames it, is refused rather than installed.
#include <gtest/gtest.h>

#include "payload_test_support.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;
using testing::MixedBytes;

// Text, random bytes and a run of one byte: the three kinds of deflate output.
Bytes SmallFixture() {
  Bytes data = MixedBytes(600, 7);
  data.insert(data.end(), 300, std::uint8_t('z'));
  const Bytes tail = MixedBytes(5000, 8);
  data.insert(data.end(), tail.begin() + 4096, tail.begin() + 4400);
  return data;
}

constexpr std::uint8_t kMasks[] = {0x01, 0x10, 0x80, 0xFF};

TEST(CodecBlockCheck, AReusedBufferHoldsNoMoreThanTheBlock) {
  // Growing by resize from 2 MB to 3 MB would reserve 4 MB.
  const Bytes first = kelzip::Encode(Bytes(2u << 20, 1));
  const Bytes second = kelzip::Encode(Bytes(3u << 20, 2));
  Bytes out;
  ASSERT_TRUE(kelzip::Decode(first, kMaxBlockSize, out));
  ASSERT_TRUE(kelzip::Decode(second, kMaxBlockSize, out));
  EXPECT_EQ(out.size(), 3u << 20);
  EXPECT_EQ(out.capacity(), 3u << 20);
}

TEST(CodecBlockCheck, EveryChangedByteOfABlockIsRefused) {
  for (const Bytes& raw : {SmallFixture(), Bytes{}, Bytes{42}}) {
    const Bytes block = kelzip::Encode(raw);
    Bytes out;
    ASSERT_TRUE(kelzip::Decode(block, kMaxBlockSize, out));
    ASSERT_EQ(out, raw);
    for (std::size_t at = 0; at < block.size(); ++at) {
      for (const std::uint8_t mask : kMasks) {
        Bytes bad = block;
        bad[at] ^= mask;
        EXPECT_FALSE(kelzip::Decode(bad, kMaxBlockSize, out)) << "byte " << at << " of " << block.size() << " ^ " << int(mask);
      }
    }
    // Cut or lengthened blocks fail too.
    for (std::size_t keep = 0; keep < block.size(); ++keep)
      EXPECT_FALSE(kelzip::Decode(std::span(block).first(keep), kMaxBlockSize, out)) << "cut to " << keep;
    Bytes longer = block;
    longer.push_back(0);
    EXPECT_FALSE(kelzip::Decode(longer, kMaxBlockSize, out));
  }
}

// The whole chunk area of a codec-coded package: block framing, checksums and
// deflate data. Every changed byte ends in PayloadError when the file is read.
TEST(CodecBlockCheck, EveryChangedByteOfACodecChunkIsRefused) {
  const Bytes fileData = SmallFixture();
  PayloadParts parts;
  parts.script = MixedBytes(100, 3);
  parts.files = {{1, fileData, false}};
  PayloadWriterOptions o;
  o.coding = ChunkCoding::Codec;
  o.blockSize = 400;  // several blocks in the one chunk
  o.codecEncoder = [](std::span<const std::uint8_t> x) { return kelzip::Encode(x); };
  testing::PayloadImageSet set;
  set.single = WriteMediaBlob(parts, o);
  const PayloadIndex index = testing::ReadIndex(set);
  ASSERT_EQ(testing::ReadBack(set, index, 1), fileData);
  const std::vector<ChunkRecord> records = index.ChunksOf(1);
  ASSERT_EQ(records.size(), 1u);
  const ChunkRecord chunk = records[0];
  ASSERT_GT(chunk.length, 5u * (4 + 8));

  testing::PayloadImageSet bad = set;
  for (std::uint32_t at = chunk.offset; at < chunk.offset + chunk.length; ++at) {
    for (const std::uint8_t mask : kMasks) {
      bad.single[at] = set.single[at] ^ mask;
      EXPECT_THROW(testing::ReadBack(bad, index, 1), PayloadError) << "byte " << at - chunk.offset << " ^ " << int(mask);
    }
    bad.single[at] = set.single[at];
  }
}

}  // namespace
}  // namespace zuvo::setup
