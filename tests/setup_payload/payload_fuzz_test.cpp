// Bounded random mutation of valid payloads (raw bytes, and the inflated
// index repacked): every result is either read or refused with PayloadError,
// and reading never holds more memory than the pieces it decodes. Built with
// AddressSanitizer and UBSan. Runs for a fixed number of cases;
// ZUVO_FUZZ_ITERATIONS changes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "heap_counter.h"
#include "payload_test_support.h"
#include "setup/payload/setup_files_script.h"
#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;

int Iterations(int fallback) {
  const char* env = std::getenv("ZUVO_FUZZ_ITERATIONS");
  return env ? std::atoi(env) : fallback;
}

Bytes Seed(ChunkCoding coding) {
  static const Bytes a = testing::MixedBytes(3000, 1), b = testing::MixedBytes(70, 2);
  PayloadParts parts;
  parts.script = testing::MixedBytes(100, 3);
  parts.files = {{1, a, false}, {2, b, true}};
  PayloadWriterOptions o;
  o.coding = coding;
  o.blockSize = 1024;
  o.codecEncoder = [](std::span<const std::uint8_t> x) { return kelzip::Encode(x); };
  return WriteAppendedPayload(testing::MinimalPe(0x200, 0x5A), parts, o);
}

// One zlib block of 2 MiB that deflates to a few KiB (and a small file): an
// inflater that grows by doubling holds several times what it produces.
Bytes BigBlockSeed() {
  static const Bytes a = testing::MixedBytes(3000, 1), zeros(2 << 20, 0);
  PayloadParts parts;
  parts.script = testing::MixedBytes(100, 3);
  parts.files = {{1, a, false}, {2, zeros, false}};
  PayloadWriterOptions o;
  o.blockSize = static_cast<std::uint32_t>(zeros.size());
  return WriteAppendedPayload(testing::MinimalPe(0x200, 0x5A), parts, o);
}

void Mutate(Bytes& p, std::mt19937& rng) {
  const int kind = rng() % 4;
  if (p.empty()) return;
  if (kind == 0) {  // flip a few bytes
    for (int n = 1 + rng() % 4; n > 0; --n) p[rng() % p.size()] ^= std::uint8_t(1 + rng() % 255);
  } else if (kind == 1) {  // truncate
    p.resize(rng() % p.size());
  } else if (kind == 2) {  // set a word to an edge value
    static const std::uint32_t kEdges[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFF0u, 20, 96};
    const std::size_t at = rng() % p.size();
    if (at + 4 <= p.size()) StoreU32(p.data() + at, kEdges[rng() % std::size(kEdges)]);
  } else {  // insert junk
    p.insert(p.begin() + rng() % p.size(), 1 + rng() % 8, std::uint8_t(rng()));
  }
}

// Counts what it is given and keeps nothing.
struct CountingSink final : ByteSink {
  void Write(std::span<const std::uint8_t> bytes) override { largest = std::max(largest, bytes.size()); }
  std::size_t largest = 0;
};

// Reads the index and every chunk; returns normally or throws PayloadError.
// The reader may hold the packed and the inflated index, one coded block
// and its decoded bytes, and little else: more means an inflater grew past
// what it produced (up to twice the cap for a stream near the cap).
void ReadAll(const Bytes& p) {
  testing::ResetHeapPeak();
  MemorySource source(p);
  const PayloadIndex index = PayloadIndex::Read(source, PayloadSourceKind::Executable);
  kelzip::LinkedKelzipCodec codec;
  ChunkDecoder decoder(index.Coding(), &codec);
  CountingSink sink;
  std::uint64_t largestChunk = 0;
  for (const ChunkRecord& r : index.Chunks()) {
    decoder.DecodeChunk(source, r, sink, nullptr);
    largestChunk = std::max<std::uint64_t>(largestChunk, r.length);
  }
  const std::uint64_t held = index.Trailer()[kIndexSizeWord] + index.IndexImage().size() + largestChunk + sink.largest;
  ASSERT_LE(testing::HeapPeakSinceReset(), held + (256u << 10));
}

void Survives(const Bytes& p) {
  try {
    ReadAll(p);
  } catch (const PayloadError&) {
  }
}

TEST(PayloadFuzz, RawMutations) {
  std::mt19937 rng(12345);
  for (ChunkCoding coding : {ChunkCoding::Stored, ChunkCoding::Zlib, ChunkCoding::Codec}) {
    const Bytes seed = Seed(coding);
    ASSERT_NO_THROW(ReadAll(seed));
    for (int i = 0, n = Iterations(30000); i < n; ++i) {
      Bytes p = seed;
      for (int k = 1 + rng() % 3; k > 0; --k) Mutate(p, rng);
      Survives(p);
    }
  }
}

TEST(PayloadFuzz, RawMutationsOfABigBlock) {
  std::mt19937 rng(99);
  const Bytes seed = BigBlockSeed();
  ASSERT_NO_THROW(ReadAll(seed));
  for (int i = 0, n = Iterations(30000) / 150; i < n; ++i) {
    Bytes p = seed;
    Mutate(p, rng);
    Survives(p);
  }
}

// Mutations inside the inflated index (records, trailer offsets), repacked so
// that they get past the zlib check.
TEST(PayloadFuzz, IndexMutations) {
  std::mt19937 rng(777);
  for (ChunkCoding coding : {ChunkCoding::Zlib, ChunkCoding::Codec}) {
    const Bytes seed = Seed(coding);
    const PayloadTrailer t0 = DecodeTrailer(std::span(seed).last(96));
    const Bytes image0 = InflateBounded(std::span(seed).subspan(t0[kIndexOffsetWord], t0[kIndexSizeWord]), kMaxIndexSize);
    for (int i = 0, n = Iterations(8000); i < n; ++i) {
      Bytes image = image0;
      PayloadTrailer t = t0;
      Bytes words = EncodeTrailer(t);
      if (rng() % 2) Mutate(image, rng);
      else Mutate(words, rng);
      if (words.size() == 96) t = DecodeTrailer(words);
      Bytes p(seed.begin(), seed.begin() + t0[kIndexOffsetWord]);
      const Bytes packed = DeflateZlib(image, 1);
      t[kIndexOffsetWord] = static_cast<std::uint32_t>(p.size());
      t[kIndexSizeWord] = static_cast<std::uint32_t>(packed.size());
      p.insert(p.end(), packed.begin(), packed.end());
      const Bytes tw = EncodeTrailer(t);
      p.insert(p.end(), tw.begin(), tw.end());
      Survives(p);
    }
  }
}

// The whole load path on mutated scripts: parse, plan the setup-time files,
// extract them. Damage must end in PayloadError, never a crash or a path
// outside the TEMP folder.
TEST(PayloadFuzz, ScriptMutationsThroughTheLoadPath) {
  TCompileInfo script;
  script.AddSetting(u"", u"背景图片", u"D:\\art\\bg.jpg", kSettingGlobal);
  script.AddSetting(u"欢迎页面", u"图片", u"D:\\art\\乗.jpg", kSettingPage);
  const Bytes a = testing::MixedBytes(5000, 1), b = testing::MixedBytes(300, 2);
  auto file = [](std::uint32_t id, std::u16string source, std::uint8_t kind, std::int64_t size) {
    TCOMPILE_FILE_DATA f;
    f.id = id;
    f.source = std::move(source);
    f.kind = kind;
    f.size = size;
    return f;
  };
  script.Files() = {file(1, u"D:\\art\\bg.jpg", kFileKindSetupResource, 5000),
                    file(2, u"D:\\art\\乗.jpg", kFileKindSetupResource, 300)};
  auto written = script.Write();
  ASSERT_TRUE(written.has_value());
  std::mt19937 rng(4242);
  for (int i = 0, n = Iterations(3000); i < n; ++i) {
    Bytes scriptBytes = *written;
    for (int k = 1 + rng() % 3; k > 0; --k) Mutate(scriptBytes, rng);
    PayloadParts parts;
    parts.script = scriptBytes;
    parts.files = {{1, a, true}, {2, b, true}};
    PayloadWriterOptions o;
    o.blockSize = 1024;
    const Bytes p = WriteMediaBlob(parts, o);
    try {
      MemorySource source(p);
      const PayloadIndex index = PayloadIndex::Read(source, PayloadSourceKind::MediaResource);
      TCompileInfo parsed;
      ParseScriptBytes(parsed, index.Script());
      for (const PlannedSetupFile& f : RewriteSetupFiles(parsed, u"C:\\T\\G\\")) {
        ASSERT_TRUE(f.newPath.starts_with(u"C:\\T\\G\\"));
        ASSERT_EQ(f.newPath.find_first_of(u"\\/:", 7), std::u16string::npos);
        ChunkDecoder decoder(index.Coding(), nullptr);
        SingleChunkSource sources(source);
        Bytes out;
        VectorSink sink(out);
        decoder.DecodeFile(index.ChunksOf(f.id), sources, sink, nullptr);
      }
    } catch (const PayloadError&) {
    }
  }
}

}  // namespace
}  // namespace zuvo::setup
