// Damaged packages: each is refused with PayloadError ("The setup package is
// damaged: ..."), never a crash, an over-read or a huge allocation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "payload_test_support.h"
#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;
using testing::MixedBytes;

constexpr std::size_t kStubSize = 512;

Bytes ValidPayload(ChunkCoding coding = ChunkCoding::Zlib) {
  static const Bytes a = MixedBytes(150'000, 1), b = MixedBytes(10, 2);
  PayloadParts parts;
  parts.script = MixedBytes(300, 3);
  parts.codecImage = MixedBytes(40, 4);
  parts.files = {{1, a, false}, {2, b, true}};
  PayloadWriterOptions o;
  o.coding = coding;
  o.codecEncoder = [](std::span<const std::uint8_t> x) { return kelzip::Encode(x); };
  return WriteAppendedPayload(MixedBytes(kStubSize, 5), parts, o);
}

PayloadTrailer TrailerOf(const Bytes& p) { return DecodeTrailer(std::span(p).last(96)); }

void SetWord(Bytes& p, std::uint32_t word, std::uint32_t value) { StoreU32(p.data() + p.size() - 96 + 4 * word, value); }

// Rebuilds index and trailer after changing the inflated index image.
Bytes WithIndex(const Bytes& p, const std::function<void(Bytes& image, PayloadTrailer& t)>& change) {
  const PayloadTrailer t0 = TrailerOf(p);
  Bytes image = InflateBounded(std::span(p).subspan(t0[kIndexOffsetWord], t0[kIndexSizeWord]), kMaxIndexSize);
  PayloadTrailer t = t0;
  change(image, t);
  Bytes out(p.begin(), p.begin() + t0[kIndexOffsetWord]);
  const Bytes packed = DeflateZlib(image);
  t[kIndexOffsetWord] = static_cast<std::uint32_t>(out.size());
  t[kIndexSizeWord] = static_cast<std::uint32_t>(packed.size());
  out.insert(out.end(), packed.begin(), packed.end());
  const Bytes words = EncodeTrailer(t);
  out.insert(out.end(), words.begin(), words.end());
  return out;
}

void SetRecordWord(Bytes& image, std::uint32_t record, std::uint32_t field, std::uint32_t value) {
  StoreU32(image.data() + record * 20 + field * 4, value);
}

// Reads the index and every file, as Setup would.
void ReadEverything(const Bytes& p, bool withCodec = true) {
  MemorySource source(p);
  const PayloadIndex index = PayloadIndex::Read(source);
  kelzip::LinkedKelzipCodec codec;
  ChunkDecoder decoder(index.Coding(), withCodec ? &codec : nullptr);
  SingleChunkSource sources(source);
  for (const ChunkRecord& r : index.Chunks()) {
    Bytes out;
    VectorSink sink(out);
    decoder.DecodeChunk(sources.SourceFor(r), r, sink, nullptr);
  }
}

// Decodes a zlib stream framed as the only chunk of a zlib-coded package.
void DecodeAsZlibChunk(const Bytes& stream, Bytes& out) {
  Bytes chunk;
  AppendU32(chunk, static_cast<std::uint32_t>(stream.size()));
  chunk.insert(chunk.end(), stream.begin(), stream.end());
  MemorySource source(chunk);
  ChunkDecoder decoder(ChunkCoding::Zlib, nullptr);
  VectorSink sink(out);
  decoder.DecodeChunk(source, {1, 1, 0, 0, static_cast<std::uint32_t>(chunk.size())}, sink, nullptr);
}

struct CorruptCase {
  const char* name;
  std::function<Bytes()> make;
  bool withCodec = true;
};

const CorruptCase kCases[] = {
    {"shorter than a trailer", [] { return MixedBytes(95, 1); }},
    {"empty file", [] { return Bytes{}; }},
    {"bare exe with junk at the end",
     [] {
       Bytes exe = MixedBytes(4096, 8);
       StoreU32(exe.data() + exe.size() - 96, 6);
       return exe;
     }},
    {"truncated by one byte", [] { Bytes p = ValidPayload(); p.pop_back(); return p; }},
    {"truncated inside the chunk data", [] { Bytes p = ValidPayload(); return Bytes(p.begin(), p.begin() + 20'000); }},
    {"trailing junk after the trailer", [] { Bytes p = ValidPayload(); p.insert(p.end(), 10, 0xAB); return p; }},
    {"index end past the trailer",
     [] { Bytes p = ValidPayload(); SetWord(p, kIndexSizeWord, TrailerOf(p)[kIndexSizeWord] + 1000); return p; }},
    {"index offset and size overflow u32",
     [] { Bytes p = ValidPayload(); SetWord(p, kIndexOffsetWord, 0xFFFFFF00u); return p; }},
    {"unknown coding", [] { Bytes p = ValidPayload(); SetWord(p, kCodingWord, 7); return p; }},
    {"index stream truncated by one byte",
     [] {
       Bytes p = ValidPayload();
       const PayloadTrailer t = TrailerOf(p);
       Bytes out(p.begin(), p.begin() + t[kIndexOffsetWord] + t[kIndexSizeWord] - 1);
       PayloadTrailer t2 = t;
       t2[kIndexSizeWord] -= 1;
       const Bytes w = EncodeTrailer(t2);
       out.insert(out.end(), w.begin(), w.end());
       return out;
     }},
    {"index stream with a flipped byte",
     [] { Bytes p = ValidPayload(); p[TrailerOf(p)[kIndexOffsetWord] + 5] ^= 0x55; return p; }},
    {"codec image past the index end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer& t) { t[kCodecSizeWord] = img.size(); }); }},
    {"codec image offset + size overflow u32",
     [] {
       return WithIndex(ValidPayload(), [](Bytes&, PayloadTrailer& t) {
         t[kCodecOffsetWord] = 0x10;
         t[kCodecSizeWord] = 0xFFFFFFF8u;
       });
     }},
    {"script past the index end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer& t) { t[kScriptOffsetWord] = img.size(); t[kScriptSizeWord] = 1; }); }},
    {"uninstaller past the index end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer& t) { t[kUninstallSizeWord] = img.size() + 1; }); }},
    {"chunk count x 20 overflows u32",
     [] { return WithIndex(ValidPayload(), [](Bytes&, PayloadTrailer& t) { t[kChunkCountWord] = 0x0CCCCCCDu; }); }},
    {"chunk offset + length past the source",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 0, 4, 0xFFFFFF00u); }); }},
    {"chunk length past the source",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 1, 4, 10'000'000); }); }},
    {"block length past the chunk end",
     [] { Bytes p = ValidPayload(); StoreU32(p.data() + kStubSize + 16, 0xFFFFFFF0u); return p; }},
    {"block header straddles the chunk end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 0, 4, 2); }); }},
    {"chunk ends inside a block",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 0, 4, 30); }); }},
    {"zlib block with a flipped byte",
     [] { Bytes p = ValidPayload(); p[kStubSize + 16 + 4 + 10] ^= 0xFF; return p; }},
    {"codec library missing", [] { return ValidPayload(ChunkCoding::Codec); }, false},
    {"codec block stating a wrong length",
     [] { Bytes p = ValidPayload(ChunkCoding::Codec); p[kStubSize + 16 + 4] ^= 0x01; return p; }},
};

TEST(CorruptPayload, EachCaseIsADamagedPackage) {
  ASSERT_NO_THROW(ReadEverything(ValidPayload()));
  ASSERT_NO_THROW(ReadEverything(ValidPayload(ChunkCoding::Codec)));
  for (const CorruptCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes p = c.make();
    try {
      ReadEverything(p, c.withCodec);
      ADD_FAILURE() << "accepted";
    } catch (const PayloadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("The setup package is damaged: ", 0), 0u) << e.what();
    }
  }
}

// A zlib block that is truncated by one byte, decoded on its own.
TEST(CorruptPayload, TruncatedZlibBlock) {
  const Bytes raw = MixedBytes(5000, 3);
  Bytes stream = DeflateZlib(raw);
  stream.pop_back();
  Bytes out;
  EXPECT_THROW(DecodeAsZlibChunk(stream, out), PayloadError);
}

// A small stream must not expand without limit.
TEST(BoundedInflate, IndexAndBlockCaps) {
  const Bytes zeros(1 << 20, 0);
  const Bytes bomb = DeflateZlib(zeros);
  EXPECT_LT(bomb.size(), 5000u);
  EXPECT_THROW(InflateBounded(bomb, (1 << 20) - 1), PayloadError);
  EXPECT_EQ(InflateBounded(bomb, 1 << 20).size(), zeros.size());

  // A coding-1 block one byte over the block cap.
  const Bytes big(kMaxBlockSize + 1, 0);
  const Bytes blockBomb = DeflateZlib(big, 1);
  Bytes out;
  EXPECT_THROW(DecodeAsZlibChunk(blockBomb, out), PayloadError);
  EXPECT_TRUE(out.empty());
}

TEST(CorruptPayload, VolumeZeroIsRefused) {
  VolumeChunkSources sources([](std::uint32_t) -> std::unique_ptr<ByteSource> { return nullptr; });
  EXPECT_THROW(sources.SourceFor({1, 0, 0, 0, 0}), PayloadError);
  EXPECT_THROW(sources.SourceFor({1, 3, 0, 0, 0}), PayloadError);
}

}  // namespace
}  // namespace zuvo::setup
