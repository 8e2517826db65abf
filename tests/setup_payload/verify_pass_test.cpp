// The check pass the install runs before it makes anything: every block of
// every installed file is read and checked without writing a byte. Damage
// the copy would meet later (a changed byte of a codec or zlib block, a
// stored file of the wrong size) is found here; a sound payload passes.
#include <gtest/gtest.h>

#include "payload_test_support.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;
using testing::MixedBytes;

struct Built {
  testing::PayloadImageSet set;
  PayloadIndex index;
};

Built Build(ChunkCoding coding) {
  PayloadParts parts;
  parts.script = MixedBytes(100, 3);
  parts.files = {{1, MixedBytes(9000, 1), false}, {2, MixedBytes(20000, 2), false}, {3, Bytes{}, false}};
  PayloadWriterOptions o;
  o.coding = coding;
  o.blockSize = 4096;
  o.codecEncoder = [](std::span<const std::uint8_t> x) { return kelzip::Encode(x); };
  Built b;
  b.set.single = WriteMediaBlob(parts, o);
  b.index = testing::ReadIndex(b.set);
  return b;
}

void Verify(const Built& b, std::uint32_t id, std::int64_t size) {
  ChunkDecoder decoder(b.index.Coding(), nullptr);  // no codec: the check never decodes a codec block
  MemorySource source(b.set.single);
  SingleChunkSource sources(source);
  decoder.VerifyFile(b.index.ChunksOf(id), sources, size);
}

TEST(VerifyPass, ChangedBytesAndWrongSizesAreFoundForEveryCoding) {
  for (const ChunkCoding coding : {ChunkCoding::Stored, ChunkCoding::Zlib, ChunkCoding::Codec}) {
    SCOPED_TRACE(static_cast<int>(coding));
    const Built sound = Build(coding);
    EXPECT_NO_THROW(Verify(sound, 1, 9000));
    EXPECT_NO_THROW(Verify(sound, 2, 20000));
    EXPECT_NO_THROW(Verify(sound, 3, 0));
    // The script's size is what the data must decode to.
    EXPECT_THROW(Verify(sound, 2, 19999), PayloadError);
    EXPECT_THROW(Verify(sound, 2, 20001), PayloadError);
    EXPECT_THROW(Verify(sound, 3, 1), PayloadError);
    if (coding == ChunkCoding::Stored) continue;  // stored data has no checksum to see a changed byte
    // A byte changed in the middle of each block of the late file.
    const ChunkRecord chunk = sound.index.ChunksOf(2).at(0);
    std::size_t blocks = 0;
    for (std::uint32_t at = chunk.offset; at < chunk.offset + chunk.length;) {
      const std::uint32_t n = ReadU32(&sound.set.single[at]);
      Built bad = sound;
      bad.set.single[at + 4 + n / 2] ^= 0x21;
      EXPECT_THROW(Verify(bad, 2, 20000), PayloadError) << "block at " << at - chunk.offset;
      EXPECT_NO_THROW(Verify(bad, 1, 9000)) << "the other file stays readable";
      at += 4 + n;
      ++blocks;
    }
    EXPECT_GE(blocks, 5u);
  }
}

// Records of a volume that is not there are left to the copy (it prompts for
// the disc), and the total is then not checked.
TEST(VerifyPass, SkippedRecordsAreNotRead) {
  const Built b = Build(ChunkCoding::Codec);
  MemorySource source(b.set.single);
  SingleChunkSource sources(source);
  ChunkDecoder decoder(b.index.Coding(), nullptr);
  EXPECT_NO_THROW(decoder.VerifyFile(b.index.ChunksOf(2), sources, 12345, [](const ChunkRecord&) { return true; }));
}

}  // namespace
}  // namespace zuvo::setup
