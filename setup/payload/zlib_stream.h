#pragma once
// zlib (RFC 1950) streams with a bound on the inflated size.
#include <cstdint>
#include <span>
#include <vector>

namespace zuvo::setup {

// Inflates one complete zlib stream. Throws PayloadError when the stream is
// damaged, truncated, followed by extra bytes, or inflates past maxSize.
// sizeHint, when known (for the payload index: the end of the last range its
// trailer names), sizes the first buffer so a stream that expands more than
// the usual guess is still inflated in one pass; a wrong hint costs only time.
std::vector<std::uint8_t> InflateBounded(std::span<const std::uint8_t> stream, std::uint64_t maxSize,
                                         std::uint64_t sizeHint = 0);

// The same, reusing one inflater and the output buffer's capacity across
// calls (block decoding runs this per block). out is replaced.
class BoundedInflater {
 public:
  BoundedInflater();
  ~BoundedInflater();
  BoundedInflater(const BoundedInflater&) = delete;
  BoundedInflater& operator=(const BoundedInflater&) = delete;
  void Inflate(std::span<const std::uint8_t> stream, std::uint64_t maxSize, std::vector<std::uint8_t>& out,
               std::uint64_t sizeHint = 0);
  // Times the last Inflate ran the decompressor over its stream: 1, or 2 when
  // the output outgrew the first buffer and had to be counted first.
  int LastPasses() const;

 private:
  struct State;
  State* state_;
};

// compress2 at the given level: one complete zlib stream.
std::vector<std::uint8_t> DeflateZlib(std::span<const std::uint8_t> data, int level = 9);

}  // namespace zuvo::setup
