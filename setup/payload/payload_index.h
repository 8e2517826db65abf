#pragma once
// The loaded index of a payload: its trailer, the inflated index block (chunk
// table, setup script, embedded program images), every range checked.
#include <cstdint>
#include <span>
#include <vector>

#include "setup/payload/byte_source.h"
#include "setup/payload/payload_format.h"

namespace zuvo::setup {

class PayloadIndex {
 public:
  PayloadIndex() = default;

  // Reads the trailer at the end of source and the index block it places.
  // Only an executable with nothing behind its own image carries no payload
  // (an empty index); "_Setup.dat" and the "MEDIA" resource always carry one,
  // so for them, and for an executable with appended bytes, a trailer that
  // marks none is damage. The chunk table is checked against the source's
  // kind: one record per file (one per file and volume for "_Setup.dat"),
  // and no two records share bytes. Throws PayloadError for anything damaged.
  [[nodiscard]] static PayloadIndex Read(ByteSource& source, PayloadSourceKind kind);

  // The same from a trailer and an already inflated index image.
  [[nodiscard]] static PayloadIndex FromImage(const PayloadTrailer& trailer, std::vector<std::uint8_t> image);

  const PayloadTrailer& Trailer() const { return trailer_; }
  bool Present() const { return trailer_.Present(); }
  ChunkCoding Coding() const { return static_cast<ChunkCoding>(trailer_[kCodingWord]); }
  std::span<const std::uint8_t> Script() const;
  std::span<const std::uint8_t> Image(PayloadImage image) const;
  const std::vector<ChunkRecord>& Chunks() const { return chunks_; }
  // Records of one file, in table order; a look-up by key, not a scan.
  std::vector<ChunkRecord> ChunksOf(std::uint32_t fileId) const;
  // Steps ChunksOf has taken so far (search steps plus records returned),
  // so tests can bound the look-up's work.
  std::uint64_t LookupSteps() const { return lookupSteps_; }
  const std::vector<std::uint8_t>& IndexImage() const { return image_; }

 private:
  std::span<const std::uint8_t> Slice(std::uint32_t offsetWord, std::uint32_t sizeWord) const;
  void CheckChunkTable(PayloadSourceKind kind, std::uint64_t sourceSize) const;

  PayloadTrailer trailer_;
  std::vector<std::uint8_t> image_;
  std::vector<ChunkRecord> chunks_;
  std::vector<std::uint32_t> byFile_;  // positions in chunks_, ordered by file id, then table order
  mutable std::uint64_t lookupSteps_ = 0;
};

}  // namespace zuvo::setup
