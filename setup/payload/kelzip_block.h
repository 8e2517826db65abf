#pragma once
// The chunk codec's block format (coding 2 of the install payload), integers
// little-endian:
//   u32 raw length
//   u32 CRC-32 of every other byte of the block (the raw length, then the
//       deflate stream), so any changed byte of a block is caught before
//       its data can be installed
//   raw deflate stream (no zlib header)
// The codec DLL ("unKelzipBuff") decodes it; the packer encodes it.
#include <cstdint>
#include <span>
#include <vector>

namespace zuvo::kelzip {

std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> raw, int level = 6);

// Replaces out with the decoded bytes. False for a block whose checksum does
// not match, a stream that does not produce exactly the stated length, or a
// length over maxSize.
[[nodiscard]] bool Decode(std::span<const std::uint8_t> block, std::uint64_t maxSize, std::vector<std::uint8_t>& out);

// The stated raw length, or false when the block is too short to hold it or
// its checksum does not match (checked before anything is allocated).
[[nodiscard]] bool DecodedSize(std::span<const std::uint8_t> block, std::uint32_t& size);

// Decodes into a caller buffer of exactly DecodedSize bytes.
[[nodiscard]] bool DecodeInto(std::span<const std::uint8_t> block, std::span<std::uint8_t> out);

}  // namespace zuvo::kelzip
