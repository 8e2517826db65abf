#pragma once
// Decodes a chunk: the run of "u32 n + n bytes" blocks one ChunkRecord names,
// each block coded by the payload's single coding.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "setup/payload/byte_source.h"
#include "setup/payload/payload_format.h"
#include "setup/payload/progress.h"
#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {

// Coding 2: the chunk codec library (bound at run time on Windows, linked
// directly in tests and tools). Decode replaces out; throws PayloadError.
class ICodec {
 public:
  virtual ~ICodec() = default;
  virtual void Decode(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& out) = 0;
};

// Where a record's data lives: the payload source itself, or its volume.
class ChunkSources {
 public:
  virtual ~ChunkSources() = default;
  virtual ByteSource& SourceFor(const ChunkRecord& record) = 0;
};

class SingleChunkSource final : public ChunkSources {
 public:
  explicit SingleChunkSource(ByteSource& source) : source_(source) {}
  ByteSource& SourceFor(const ChunkRecord&) override { return source_; }

 private:
  ByteSource& source_;
};

// "_Setup.dat" mode: each record's data lies in its numbered volume file. The
// opener returns the volume's source (it may prompt for the disc, or throw);
// the current volume stays open until a record names another.
class VolumeChunkSources final : public ChunkSources {
 public:
  using Opener = std::function<std::unique_ptr<ByteSource>(std::uint32_t volume)>;
  explicit VolumeChunkSources(Opener opener) : opener_(std::move(opener)) {}
  ByteSource& SourceFor(const ChunkRecord& record) override;
  void Close() {
    current_.reset();
    currentVolume_ = 0;
  }

 private:
  Opener opener_;
  std::unique_ptr<ByteSource> current_;
  std::uint32_t currentVolume_ = 0;
};

class ChunkDecoder {
 public:
  // codec may be null; a coding-2 block then fails with PayloadError rather
  // than yielding nothing (a short file must never count as installed).
  ChunkDecoder(ChunkCoding coding, ICodec* codec) : coding_(coding), codec_(codec) {}

  // Decodes one record from source into out; progress (may be null) counts
  // decoded bytes per block.
  void DecodeChunk(ByteSource& source, const ChunkRecord& record, ByteSink& out, ProgressCounter* progress);

  // Decodes all records of one file, in table order. With the file's size
  // from the script, data that decodes to any other length is damage: the
  // decoding stops before the first byte too many, and a short file fails at
  // the end (Setup always passes the size; tools that compare the bytes
  // themselves may leave it out).
  void DecodeFile(std::span<const ChunkRecord> records, ChunkSources& sources, ByteSink& out,
                  ProgressCounter* progress, std::optional<std::int64_t> expectedSize = std::nullopt);

  // Reads every block of one file's records and checks it without writing a
  // byte anywhere: the codec's per-block checksum and stated length, a zlib
  // block inflated to nothing, and for every coding the framing and the
  // decoded total against the file's size. Throws PayloadError at the first
  // damage, so an install can refuse a damaged package before it creates
  // anything. Records whose source `skip` says are absent are not read.
  void VerifyFile(std::span<const ChunkRecord> records, ChunkSources& sources, std::int64_t expectedSize,
                  const std::function<bool(const ChunkRecord&)>& skip = {});

 private:
  void DecodeBlock(std::span<const std::uint8_t> block, ByteSink& out, ProgressCounter* progress);
  // Walks the record's blocks (a 4-byte length, then the block), checking
  // the framing, and hands each block, read into blockBuffer_, to onBlock.
  void ForEachBlock(ByteSource& source, const ChunkRecord& record,
                    const std::function<void(std::span<const std::uint8_t>)>& onBlock);

  ChunkCoding coding_;
  ICodec* codec_;
  std::vector<std::uint8_t> blockBuffer_;
  std::vector<std::uint8_t> decodedBuffer_;
  std::unique_ptr<BoundedInflater> inflater_;
};

}  // namespace zuvo::setup
