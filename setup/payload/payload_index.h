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

  // Reads the last 96 bytes of source and, when they mark a payload, the
  // index block. A source without a payload (T[0] = 0) gives an empty index.
  // Throws PayloadError for anything damaged.
  [[nodiscard]] static PayloadIndex Read(ByteSource& source);

  // The same from a trailer and an already inflated index image.
  [[nodiscard]] static PayloadIndex FromImage(const PayloadTrailer& trailer, std::vector<std::uint8_t> image);

  const PayloadTrailer& Trailer() const { return trailer_; }
  bool Present() const { return trailer_.Present(); }
  ChunkCoding Coding() const { return static_cast<ChunkCoding>(trailer_[kCodingWord]); }
  std::span<const std::uint8_t> Script() const;
  std::span<const std::uint8_t> Image(PayloadImage image) const;
  const std::vector<ChunkRecord>& Chunks() const { return chunks_; }
  // Records of one file, in table order.
  std::vector<ChunkRecord> ChunksOf(std::uint32_t fileId) const;
  const std::vector<std::uint8_t>& IndexImage() const { return image_; }

 private:
  std::span<const std::uint8_t> Slice(std::uint32_t offsetWord, std::uint32_t sizeWord) const;

  PayloadTrailer trailer_;
  std::vector<std::uint8_t> image_;
  std::vector<ChunkRecord> chunks_;
};

}  // namespace zuvo::setup
