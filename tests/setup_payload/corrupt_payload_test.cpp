// Damaged packages: each is refused with PayloadError ("The setup package is
// damaged: ..."), never a crash, an over-read or a huge allocation.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "heap_counter.h"
#include "payload_test_support.h"
#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;
using testing::MixedBytes;

constexpr std::size_t kStubSize = 1024;  // testing::MinimalPe(0x200)

Bytes ValidPayload(ChunkCoding coding = ChunkCoding::Zlib) {
  static const Bytes a = MixedBytes(150'000, 1), b = MixedBytes(10, 2);
  PayloadParts parts;
  parts.script = MixedBytes(300, 3);
  parts.codecImage = MixedBytes(40, 4);
  parts.files = {{1, a, false}, {2, b, true}};
  PayloadWriterOptions o;
  o.coding = coding;
  o.codecEncoder = [](std::span<const std::uint8_t> x) { return kelzip::Encode(x); };
  return WriteAppendedPayload(testing::MinimalPe(0x200, 0x5A), parts, o);
}

// The script's sizes of the two files above.
const std::map<std::uint32_t, std::int64_t> kSizes = {{1, 150'000}, {2, 10}};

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

// Reads the index and every file, as Setup would: each file by its records,
// checked against its size in the script.
void ReadEverything(const Bytes& p, bool withCodec = true, PayloadSourceKind kind = PayloadSourceKind::Executable,
                    const std::map<std::uint32_t, std::int64_t>& sizes = kSizes) {
  MemorySource source(p);
  const PayloadIndex index = PayloadIndex::Read(source, kind);
  kelzip::LinkedKelzipCodec codec;
  ChunkDecoder decoder(index.Coding(), withCodec ? &codec : nullptr);
  SingleChunkSource sources(source);
  for (const auto& [id, size] : sizes) {
    Bytes out;
    VectorSink sink(out);
    decoder.DecodeFile(index.ChunksOf(id), sources, sink, nullptr, size);
  }
}

// The reason of the damage ReadEverything reports; "" when it reads.
std::string DamageOf(const Bytes& p, bool withCodec = true, PayloadSourceKind kind = PayloadSourceKind::Executable) {
  try {
    ReadEverything(p, withCodec, kind);
  } catch (const PayloadError& e) {
    const std::string text = e.what();
    const std::string prefix = "The setup package is damaged: ";
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    return text.substr(std::min(text.size(), prefix.size()));
  }
  return "";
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
  const char* reason;  // part of the message that names this damage
  bool withCodec = true;
};

Bytes WithJunk(Bytes p, std::size_t count, std::uint8_t first, std::uint8_t rest) {
  p.push_back(first);
  p.insert(p.end(), count - 1, rest);
  return p;
}

// The record of file `id` in the index image (the writer keeps table order).
void SetFileRecordWord(Bytes& image, std::uint32_t id, std::uint32_t field, std::uint32_t value) {
  for (std::uint32_t r = 0; r * 20 + 20 <= image.size(); ++r)
    if (ReadU32(image.data() + r * 20) == id) return SetRecordWord(image, r, field, value);
}

const CorruptCase kCases[] = {
    {"shorter than a trailer", [] { return MixedBytes(95, 1); }, "too short"},
    {"empty file", [] { return Bytes{}; }, "too short"},
    {"bare exe with junk at the end",
     [] {
       Bytes exe = MixedBytes(4096, 8);
       StoreU32(exe.data() + exe.size() - 96, 6);
       return exe;
     },
     "index lies outside the file"},
    {"truncated by one byte", [] { Bytes p = ValidPayload(); p.pop_back(); return p; }, "index lies outside the file"},
    {"truncated inside the chunk data", [] { Bytes p = ValidPayload(); return Bytes(p.begin(), p.begin() + 20'000); },
     "index lies outside the file"},
    {"trailing junk after the trailer", [] { Bytes p = ValidPayload(); p.insert(p.end(), 10, 0xAB); return p; },
     "index lies outside the file"},
    {"index end past the trailer",
     [] { Bytes p = ValidPayload(); SetWord(p, kIndexSizeWord, TrailerOf(p)[kIndexSizeWord] + 1000); return p; },
     "index lies outside the file"},
    {"index offset and size overflow u32",
     [] { Bytes p = ValidPayload(); SetWord(p, kIndexOffsetWord, 0xFFFFFF00u); return p; }, "index lies outside the file"},
    {"index of size 0", [] { Bytes p = ValidPayload(); SetWord(p, kIndexSizeWord, 0); return p; },
     "index lies outside the file"},
    {"unknown coding", [] { Bytes p = ValidPayload(); SetWord(p, kCodingWord, 7); return p; }, "unknown chunk coding 7"},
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
     },
     "compressed block is truncated"},
    {"index stream with a flipped byte",
     [] { Bytes p = ValidPayload(); p[TrailerOf(p)[kIndexOffsetWord] + 5] ^= 0x55; return p; }, "compressed block is corrupt"},
    {"codec image past the index end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer& t) { t[kCodecSizeWord] = img.size(); }); },
     "embedded program image lies outside"},
    {"codec image offset + size overflow u32",
     [] {
       return WithIndex(ValidPayload(), [](Bytes&, PayloadTrailer& t) {
         t[kCodecOffsetWord] = 0x10;
         t[kCodecSizeWord] = 0xFFFFFFF8u;
       });
     },
     "embedded program image lies outside"},
    {"script past the index end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer& t) { t[kScriptOffsetWord] = img.size(); t[kScriptSizeWord] = 1; }); },
     "setup script lies outside"},
    {"uninstaller past the index end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer& t) { t[kUninstallSizeWord] = img.size() + 1; }); },
     "embedded program image lies outside"},
    {"chunk count x 20 overflows u32",
     [] { return WithIndex(ValidPayload(), [](Bytes&, PayloadTrailer& t) { t[kChunkCountWord] = 0x0CCCCCCDu; }); },
     "chunk table lies outside"},
    {"chunk offset + length past the source",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 0, 4, 0xFFFFFF00u); }); },
     "lies outside its source"},
    {"chunk length past the source",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 1, 4, 10'000'000); }); },
     "lies outside its source"},
    {"block length past the chunk end",
     [] { Bytes p = ValidPayload(); StoreU32(p.data() + kStubSize + 16, 0xFFFFFFF0u); return p; },
     "block runs past the end of its chunk"},
    {"block header straddles the chunk end",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 0, 4, 2); }); },
     "block header straddles"},
    {"chunk ends inside a block",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 1, 4, 30); }); },
     "block runs past the end of its chunk"},
    {"zlib block with a flipped byte",
     [] { Bytes p = ValidPayload(); p[kStubSize + 16 + 4 + 10] ^= 0xFF; return p; }, "compressed block is corrupt"},
    {"codec library missing", [] { return ValidPayload(ChunkCoding::Codec); }, "codec library is missing", false},
    {"codec block stating a wrong length",
     [] { Bytes p = ValidPayload(ChunkCoding::Codec); p[kStubSize + 16 + 4] ^= 0x01; return p; }, "coded block"},

    // Junk or a changed byte at the end is damage, not "no payload".
    {"T[0] zeroed by one changed byte", [] { Bytes p = ValidPayload(); p[p.size() - 96] = 0; return p; },
     "marks no payload"},
    {"96 zero bytes appended", [] { return WithJunk(ValidPayload(), 96, 0, 0); }, "marks no payload"},
    {"200 bytes appended, led by a zero word", [] { Bytes p = WithJunk(ValidPayload(), 200, 0, 0x41); StoreU32(&p[p.size() - 96], 0); return p; },
     "marks no payload"},
    {"96 zero bytes behind a bare exe", [] { return WithJunk(testing::MinimalPe(0x200, 0x5A), 96, 0, 0); },
     "marks no payload"},

    // Damage that keeps every range valid: caught by the script's sizes,
    // the one-record rule and the overlap check.
    {"coding 1 read as stored", [] { Bytes p = ValidPayload(); SetWord(p, kCodingWord, 0); return p; },
     "file 1 decodes to"},
    {"chunk count one short",
     [] { return WithIndex(ValidPayload(), [](Bytes&, PayloadTrailer& t) { t[kChunkCountWord] -= 1; }); },
     "a file of 150000 bytes has no chunk record"},
    {"a record names another file",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetFileRecordWord(img, 2, 0, 1); }); },
     "file 1 has more than one chunk record"},
    {"a record names no file",
     [] { return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) { SetFileRecordWord(img, 1, 0, 77); }); },
     "a file of 150000 bytes has no chunk record"},
    {"a record points into its neighbour",
     [] {
       return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) {
         // File 2 (setup-time) comes first; file 1's record starts inside it.
         const std::uint32_t second = ReadU32(img.data() + 20 + 12);
         SetRecordWord(img, 1, 3, second - 4);
       });
     },
     "overlap"},
    {"a chunk cut after its first blocks",
     [] {
       return WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer&) {
         // File 1 is three 64 KiB blocks; keep only the first.
         const std::uint32_t at = ReadU32(img.data() + 20 + 12);
         Bytes p = ValidPayload();
         SetRecordWord(img, 1, 4, 4 + ReadU32(p.data() + at));
       });
     },
     "file 1 decodes to 65536 bytes instead of its 150000"},
};

TEST(CorruptPayload, EachCaseIsRefusedForItsReason) {
  ASSERT_EQ(DamageOf(ValidPayload()), "");
  ASSERT_EQ(DamageOf(ValidPayload(ChunkCoding::Codec)), "");
  for (const CorruptCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string reason = DamageOf(c.make(), c.withCodec);
    EXPECT_NE(reason, "") << "accepted";
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// 1 to 8 bytes of junk (zero or not) behind a valid payload of each coding:
// damaged, never an empty index. Stored coding has T[1] = T[2] = 0, so up to
// 8 junk bytes shift zeros into T[0].
TEST(CorruptPayload, ShortJunkAfterTheTrailerIsDamage) {
  for (ChunkCoding coding : {ChunkCoding::Stored, ChunkCoding::Zlib, ChunkCoding::Codec}) {
    for (std::uint8_t fill : {0x00, 0xAB}) {
      for (std::size_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE(std::to_string(int(coding)) + " fill " + std::to_string(fill) + " n " + std::to_string(n));
        const Bytes p = WithJunk(ValidPayload(coding), n, fill, fill);
        for (PayloadSourceKind kind : {PayloadSourceKind::Executable, PayloadSourceKind::MediaResource}) {
          MemorySource source(p);
          EXPECT_THROW((void)PayloadIndex::Read(source, kind), PayloadError);
        }
      }
    }
  }
}

// "_Setup.dat" and the "MEDIA" resource always carry a payload.
TEST(CorruptPayload, ADataFileThatMarksNoPayloadIsDamaged) {
  PayloadParts parts;
  parts.script = MixedBytes(100, 1);
  Bytes blob = WriteMediaBlob(parts, {});
  StoreU32(&blob[blob.size() - 96], 0);
  for (PayloadSourceKind kind : {PayloadSourceKind::SetupDat, PayloadSourceKind::MediaResource}) {
    MemorySource source(blob);
    try {
      (void)PayloadIndex::Read(source, kind);
      ADD_FAILURE() << "read as no payload";
    } catch (const PayloadError& e) {
      EXPECT_NE(std::string(e.what()).find("marks no payload"), std::string::npos) << e.what();
    }
  }
}

// The index may stand anywhere before the trailer; every range still holds.
TEST(PayloadIndexPlace, AnyInRangePositionIsRead) {
  const Bytes p = ValidPayload();
  const PayloadTrailer t = TrailerOf(p);
  const Bytes index(p.begin() + t[kIndexOffsetWord], p.begin() + t[kIndexOffsetWord] + t[kIndexSizeWord]);
  // Filler between the index and the trailer.
  Bytes moved(p.begin(), p.begin() + t[kIndexOffsetWord]);
  moved.insert(moved.end(), index.begin(), index.end());
  moved.insert(moved.end(), 300, 0xEE);
  Bytes words = EncodeTrailer(t);
  moved.insert(moved.end(), words.begin(), words.end());
  EXPECT_EQ(DamageOf(moved), "");

  // Out of range: into the trailer, or past the end.
  Bytes into = moved;
  SetWord(into, kIndexOffsetWord, static_cast<std::uint32_t>(into.size() - 96 - t[kIndexSizeWord] + 1));
  EXPECT_NE(DamageOf(into).find("index lies outside the file"), std::string::npos);
}

// A zlib block that is truncated by one byte, decoded on its own.
TEST(CorruptPayload, TruncatedZlibBlock) {
  const Bytes raw = MixedBytes(5000, 3);
  Bytes stream = DeflateZlib(raw);
  stream.pop_back();
  Bytes out;
  EXPECT_THROW(DecodeAsZlibChunk(stream, out), PayloadError);
}

// A small stream must not expand without limit, and inflating never holds
// more than the cap (plus zlib's own state and a small scratch buffer).
constexpr std::size_t kSlack = 256u << 10;

TEST(BoundedInflate, IndexAndBlockCaps) {
  constexpr std::size_t kCap = 3 << 20;
  const Bytes zeros(kCap, 0);
  const Bytes bomb = DeflateZlib(zeros);
  EXPECT_LT(bomb.size(), 15000u);
  testing::ResetHeapPeak();
  EXPECT_THROW(InflateBounded(bomb, kCap - 1), PayloadError);
  EXPECT_LE(testing::HeapPeakSinceReset(), kCap + kSlack);
  testing::ResetHeapPeak();
  const Bytes back = InflateBounded(bomb, kCap);
  EXPECT_LE(testing::HeapPeakSinceReset(), kCap + kSlack);
  EXPECT_EQ(back, zeros);
  EXPECT_EQ(back.capacity(), kCap);

  // The same stream under a far larger cap: what it needs, not the cap.
  testing::ResetHeapPeak();
  EXPECT_EQ(InflateBounded(bomb, kMaxIndexSize).size(), kCap);
  EXPECT_LE(testing::HeapPeakSinceReset(), kCap + kSlack);

  // A coding-1 block one byte over the block cap, through the decoder.
  const Bytes big(kMaxBlockSize + 1, 0);
  const Bytes blockBomb = DeflateZlib(big, 1);
  Bytes out;
  testing::ResetHeapPeak();
  EXPECT_THROW(DecodeAsZlibChunk(blockBomb, out), PayloadError);
  EXPECT_LE(testing::HeapPeakSinceReset(), kMaxBlockSize + kSlack);
  EXPECT_TRUE(out.empty());
}

// Output sizes around the buffer's first guess and around the cap, every
// one inflated exactly.
TEST(BoundedInflate, SizesAroundTheGuessAndTheCap) {
  for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 65536u, 70000u, 1u << 20}) {
    SCOPED_TRACE(size);
    const Bytes data = MixedBytes(size, 9);
    const Bytes packed = DeflateZlib(data);
    EXPECT_EQ(InflateBounded(packed, size), data);
    if (size > 0) EXPECT_THROW(InflateBounded(packed, size - 1), PayloadError);
    BoundedInflater reused;
    Bytes out(100, 1);
    for (int round = 0; round < 2; ++round) {
      reused.Inflate(packed, size, out);
      EXPECT_EQ(out, data);
    }
  }
}

// A stream that expands past the first guess is counted, then inflated
// again; a size hint spares that second pass. A hint too small, too large or
// past the cap still gives the exact bytes and never raises the cap.
TEST(BoundedInflate, SizeHintSparesTheCountingPass) {
  const Bytes data(1u << 20, 7);  // expands far past four times its stream
  const Bytes packed = DeflateZlib(data);
  struct Case {
    std::uint64_t hint;
    int passes;
  };
  for (const Case c : {Case{0, 2}, Case{data.size() / 2, 2}, Case{data.size(), 1}, Case{data.size() * 3, 1}}) {
    SCOPED_TRACE(c.hint);
    BoundedInflater inflater;
    Bytes out;
    inflater.Inflate(packed, kMaxIndexSize, out, c.hint);
    EXPECT_EQ(out, data);
    EXPECT_EQ(inflater.LastPasses(), c.passes);
  }
  EXPECT_THROW(InflateBounded(packed, data.size() - 1, data.size() * 2), PayloadError);
  testing::ResetHeapPeak();
  EXPECT_EQ(InflateBounded(packed, data.size(), kMaxIndexSize), data);
  EXPECT_LE(testing::HeapPeakSinceReset(), data.size() + (256u << 10));
  // A hint from a damaged trailer claims the whole cap for a small stream: the
  // first buffer stays within what the stream can expand to.
  const Bytes small = DeflateZlib(Bytes(1000, 1));
  testing::ResetHeapPeak();
  EXPECT_EQ(InflateBounded(small, kMaxIndexSize, kMaxIndexSize), Bytes(1000, 1));
  EXPECT_LE(testing::HeapPeakSinceReset(), small.size() * 1032 + (256u << 10));
}

// With volumes a file has one record per volume it touches.
TEST(CorruptPayload, TwoRecordsOfOneFileInOneVolumeAreRefused) {
  static const Bytes a = MixedBytes(100'000, 1);
  PayloadParts parts;
  parts.files = {{1, a, false}};
  PayloadWriterOptions o;
  o.blockSize = 16 * 1024;
  VolumePayload v = WriteVolumePayload(parts, o, 40 * 1024);
  ASSERT_GE(v.volumes.size(), 2u);
  MemorySource ok(v.setupDat);
  EXPECT_GE(PayloadIndex::Read(ok, PayloadSourceKind::SetupDat).ChunksOf(1).size(), 2u);
  const Bytes damaged = WithIndex(v.setupDat, [](Bytes& img, PayloadTrailer&) { SetRecordWord(img, 1, 1, 1); });
  MemorySource source(damaged);
  try {
    (void)PayloadIndex::Read(source, PayloadSourceKind::SetupDat);
    ADD_FAILURE() << "accepted";
  } catch (const PayloadError& e) {
    EXPECT_NE(std::string(e.what()).find("two chunk records in volume 1"), std::string::npos) << e.what();
  }
}

// Crafted tables must not buy quadratic work or repeated decoding.
TEST(CraftedIndex, LookUpsTakeLogarithmicSteps) {
  constexpr std::uint32_t kFiles = 20'000;
  Bytes image;
  for (std::uint32_t id = kFiles; id >= 1; --id) AppendChunkRecord(image, {id, 1, 0, 0, 0});
  PayloadTrailer t;
  t[kMarkWord] = kPayloadMark;
  t[kChunkCountWord] = kFiles;
  const PayloadIndex index = PayloadIndex::FromImage(t, image);
  for (std::uint32_t id = 1; id <= kFiles; ++id) ASSERT_EQ(index.ChunksOf(id).size(), 1u);
  EXPECT_EQ(index.ChunksOf(kFiles + 1).size(), 0u);
  // A scan per look-up would take kFiles * kFiles steps.
  EXPECT_LE(index.LookupSteps(), std::uint64_t(kFiles + 1) * 17);
}

TEST(CraftedIndex, RecordsThatReuseAChunkAreRefusedBeforeDecoding) {
  const Bytes p = WithIndex(ValidPayload(), [](Bytes& img, PayloadTrailer& t) {
    const ChunkRecord first = DecodeChunkRecord(img.data()), second = DecodeChunkRecord(img.data() + 20);
    Bytes table(img.begin(), img.begin() + 40);
    for (std::uint32_t i = 0; i < 100'000; ++i) {
      ChunkRecord r = i % 2 ? first : second;
      r.fileId = 3 + i;
      AppendChunkRecord(table, r);
    }
    // The table goes behind the old image; the old pieces keep their offsets.
    t[kChunkTableOffsetWord] = static_cast<std::uint32_t>(img.size());
    t[kChunkCountWord] = static_cast<std::uint32_t>(table.size() / 20);
    img.insert(img.end(), table.begin(), table.end());
  });
  struct CountingSource final : ByteSource {
    explicit CountingSource(const Bytes& b) : inner(b) {}
    std::uint64_t Size() const override { return inner.Size(); }
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
      bytesRead += out.size();
      inner.ReadAt(offset, out);
    }
    MemorySource inner;
    std::uint64_t bytesRead = 0;
  } source(p);
  try {
    (void)PayloadIndex::Read(source, PayloadSourceKind::Executable);
    ADD_FAILURE() << "accepted";
  } catch (const PayloadError& e) {
    EXPECT_NE(std::string(e.what()).find("overlap"), std::string::npos) << e.what();
  }
  // Nothing but the trailer, the headers and the index was read.
  EXPECT_LE(source.bytesRead, TrailerOf(p)[kIndexSizeWord] + 4096u);
}

TEST(CorruptPayload, VolumeZeroIsRefused) {
  VolumeChunkSources sources([](std::uint32_t) -> std::unique_ptr<ByteSource> { return nullptr; });
  EXPECT_THROW(sources.SourceFor({1, 0, 0, 0, 0}), PayloadError);
  EXPECT_THROW(sources.SourceFor({1, 3, 0, 0, 0}), PayloadError);
}

}  // namespace
}  // namespace zuvo::setup
