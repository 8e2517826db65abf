// Extraction speed of a 64 MB zlib-coded payload (mixed text and binary):
// the payload reader into memory and onto disk, against raw zlib inflate of
// the very same blocks in the same run. Prints MB/s and the ratios (goal:
// the reader at 0.8 or more of raw inflate).
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/payload/chunk_decoder.h"
#include "setup/payload/payload_index.h"
#include "setup/payload/payload_writer.h"

using namespace zuvo::setup;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// 64 MB of raw data in all, spread over the files.
constexpr std::size_t kTotal = 64u << 20;
// Each figure is the best of 3 rounds.
constexpr int kRounds = 3;

// Files of 1 KB .. 8 MB: text runs, binary noise, and structured records.
std::vector<Bytes> MakeFiles() {
  std::vector<Bytes> files;
  // The fixed seed makes the same data on every run.
  std::uint32_t x = 12345;
  std::size_t left = kTotal;
  static const char kText[] = "Zuvo installs games; 安装程序正在读取资源文件，请稍后... The quick brown fox. ";
  // Sizes grow fourfold: 1, 4, 16, 64 and 256 KB, then 1, 4 and 16 MB. The sequence restarts at 1
  // KB once a size reaches 8 MB. Three cycles make 65535 KB, so a 25th file of 1 KB ends the 64
  // MB.
  for (std::size_t size = 1024; left > 0; size = size >= (8u << 20) ? 1024 : size * 4) {
    const std::size_t n = std::min(size, left);
    Bytes f(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Linear congruential step, wrapping modulo 2^32.
      x = x * 1664525u + 1013904223u;
      // Each 8192-byte stretch takes the next of three kinds in turn: text, noise from the top
      // byte of x, and structured bytes.
      switch ((i / 8192) % 3) {
        // sizeof kText - 1 leaves out the terminating NUL. The text is copied byte by byte.
        case 0: f[i] = std::uint8_t(kText[i % (sizeof kText - 1)]); break;
        case 1: f[i] = std::uint8_t(x >> 24); break;
        // The low byte of the index, with two random low bits flipped.
        default: f[i] = std::uint8_t((i & 0xFF) ^ ((x >> 28) & 3)); break;
      }
    }
    left -= n;
    files.push_back(std::move(f));
  }
  return files;
}

class FileSink final : public ByteSink {
 public:
  explicit FileSink(const std::filesystem::path& p) : f_(std::fopen(p.c_str(), "wb")) {}
  ~FileSink() override { if (f_) std::fclose(f_); }
  void Write(std::span<const std::uint8_t> b) override { std::fwrite(b.data(), 1, b.size(), f_); }

 private:
  std::FILE* f_;
};

// Writes into a preallocated buffer (no growth inside the timed loop).
class BufferSink final : public ByteSink {
 public:
  explicit BufferSink(Bytes& out) : out_(out) {}
  // out must already be large enough for everything written. There is no bounds check, and at_ is
  // the next free position.
  void Write(std::span<const std::uint8_t> b) override {
    std::copy(b.begin(), b.end(), out_.begin() + at_);
    at_ += b.size();
  }
  std::size_t at_ = 0;

 private:
  Bytes& out_;
};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main() {
  const std::vector<Bytes> files = MakeFiles();
  PayloadParts parts;
  parts.script = {6, 0, 0, 0};
  // Ids start at 1, matching the decode loops, which run from 1 to the file count.
  for (std::uint32_t i = 0; i < files.size(); ++i) parts.files.push_back({i + 1, files[i], false});
  PayloadWriterOptions options;
  options.coding = ChunkCoding::Zlib;
  options.zlibLevel = 6;
  const Bytes payload = WriteMediaBlob(parts, options);
  const auto dir = std::filesystem::temp_directory_path() / "zuvo_payload_bench";
  std::filesystem::create_directories(dir);
  const auto payloadFile = dir / "payload.bin";
  {
    // The block scope closes the file before StdioFileSource reads it.
    FileSink sink(payloadFile);
    sink.Write(payload);
  }

  MemorySource memory(payload);
  const PayloadIndex index = PayloadIndex::Read(memory, PayloadSourceKind::MediaResource);
  // The blocks, found once outside the timing: offset and size of each stream.
  struct Block {
    std::size_t at, size;
  };
  std::vector<Block> blocks;
  std::size_t rawTotal = 0;
  for (const Bytes& f : files) rawTotal += f.size();
  // Each chunk's byte range is walked as blocks, each a 4-byte length and then that many bytes.
  // For example, a chunk at 100 of length 1010 holding one block of 1006 bytes gives the block
  // {104, 1006}, and at ends at 1110.
  for (const ChunkRecord& r : index.Chunks()) {
    std::size_t at = r.offset;
    const std::size_t end = std::size_t(r.offset) + r.length;
    while (at < end) {
      const std::size_t n = ReadU32(payload.data() + at);
      blocks.push_back({at + 4, n});
      at += 4 + n;
    }
  }
  // One buffer holds all the raw bytes. Both the raw inflate and the reader write into it.
  Bytes out(rawTotal);
  double rawMemory = 1e9, rawDisk = 1e9, readerMemory = 1e9, readerDisk = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    // Raw inflate, into memory.
    auto t0 = Clock::now();
    std::size_t pos = 0;
    for (const Block& b : blocks) {
      // On entry len is the space left. uncompress replaces it with the bytes produced.
      uLongf len = static_cast<uLongf>(out.size() - pos);
      // Any zlib error ends the bench with code 1.
      if (uncompress(out.data() + pos, &len, payload.data() + b.at, static_cast<uLong>(b.size)) != Z_OK) return 1;
      pos += len;
    }
    rawMemory = std::min(rawMemory, Seconds(t0, Clock::now()));
    // Raw inflate of each block, written to disk.
    t0 = Clock::now();
    {
      FileSink sink(dir / "raw.out");
      // Each block must inflate to at most blockSize bytes. Otherwise uncompress fails and the
      // bench exits with code 1.
      Bytes buffer(options.blockSize);
      for (const Block& b : blocks) {
        uLongf len = static_cast<uLongf>(buffer.size());
        if (uncompress(buffer.data(), &len, payload.data() + b.at, static_cast<uLong>(b.size)) != Z_OK) return 1;
        sink.Write(std::span(buffer.data(), len));
      }
    }
    rawDisk = std::min(rawDisk, Seconds(t0, Clock::now()));

    // The reader: index, then every file, into memory.
    t0 = Clock::now();
    {
      // The index is read again inside the timing, so parsing it counts towards the reader.
      MemorySource source(payload);
      const PayloadIndex idx = PayloadIndex::Read(source, PayloadSourceKind::MediaResource);
      ChunkDecoder decoder(idx.Coding(), nullptr);
      SingleChunkSource sources(source);
      // A new sink starts at position 0 and overwrites the raw inflate's output.
      BufferSink sink(out);
      ProgressCounter progress;
      progress.Reset(static_cast<std::int64_t>(rawTotal));
      progress.callback = [](const std::u16string&, std::int64_t, std::int64_t) {};
      for (std::uint32_t id = 1; id <= files.size(); ++id) decoder.DecodeFile(idx.ChunksOf(id), sources, sink, &progress,
                                                                   std::int64_t(files[id - 1].size()));
      // The counter must reach exactly the raw total, or the bench exits with code 1.
      if (progress.done != static_cast<std::int64_t>(rawTotal)) return 1;
    }
    readerMemory = std::min(readerMemory, Seconds(t0, Clock::now()));
    // The reader from the payload file onto disk, one output file per entry.
    t0 = Clock::now();
    {
      StdioFileSource source(payloadFile);
      const PayloadIndex idx = PayloadIndex::Read(source, PayloadSourceKind::MediaResource);
      ChunkDecoder decoder(idx.Coding(), nullptr);
      SingleChunkSource sources(source);
      for (std::uint32_t id = 1; id <= files.size(); ++id) {
        // One output file per entry, closed at the end of each iteration.
        FileSink sink(dir / ("file" + std::to_string(id)));
        decoder.DecodeFile(idx.ChunksOf(id), sources, sink, nullptr, std::int64_t(files[id - 1].size()));
      }
    }
    readerDisk = std::min(readerDisk, Seconds(t0, Clock::now()));
  }
  // Check the reader's output once.
  for (std::size_t i = 0, at = 0; i < files.size(); at += files[i].size(), ++i)
    if (!std::equal(files[i].begin(), files[i].end(), out.begin() + at)) return 1;

  // One MB here is 2^20 bytes.
  const double mb = static_cast<double>(rawTotal) / (1 << 20);
  std::printf("payload: %.1f MB raw in %zu files, %zu zlib blocks, %.1f MB packed (best of %d)\n", mb, files.size(),
              blocks.size(), static_cast<double>(payload.size()) / (1 << 20), kRounds);
  std::printf("raw inflate -> memory   %8.1f MB/s\n", mb / rawMemory);
  // The ratio is raw time over reader time, so above 1 means the reader is faster. For example,
  // 0.40 s raw against 0.50 s for the reader gives 0.80.
  std::printf("reader      -> memory   %8.1f MB/s   ratio %.2f\n", mb / readerMemory, rawMemory / readerMemory);
  std::printf("raw inflate -> disk     %8.1f MB/s\n", mb / rawDisk);
  std::printf("reader      -> disk     %8.1f MB/s   ratio %.2f (vs raw inflate to disk), %.2f (vs raw to memory)\n",
              mb / readerDisk, rawDisk / readerDisk, rawMemory / readerDisk);
  const double ratio = rawMemory / readerMemory;
  std::printf("goal: reader >= 0.80 of raw inflate (to memory): %.2f, %s\n", ratio, ratio >= 0.8 ? "met" : "NOT met");
  // The temporary folder and everything written into it are removed.
  std::filesystem::remove_all(dir);
  return 0;
}
