#pragma once
// Byte layout of the install payload, shared by the reader and the packer.
//
// A payload source (the exe's overlay, the "MEDIA" resource, or "_Setup.dat")
// ends in a 96-byte trailer of 24 little-endian u32 words:
//   T[0]  non-zero = payload present (we write 6)     T[2]  chunk coding
//   T[3]  chunk record count   T[4] its index offset  T[5]  T[3] * 20
//   T[7]  script index offset  T[8] script size
//   T[10] / T[11] codec library image   T[13] / T[14] 7-Zip plug-in image
//   T[16] / T[17] music library image   T[22] / T[23] uninstaller image
//   T[19] absolute offset of the index  T[20] its compressed size
// The index (one zlib stream; the packer puts it right before the trailer,
// the reader takes it wherever T[19] says) inflates to the chunk table, the
// script and the four images at the offsets above.
// Chunk data is a run of blocks "u32 n + n bytes", each coded by T[2].
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zuvo::setup {

inline constexpr std::uint64_t kTrailerSize = 96;
inline constexpr std::uint32_t kTrailerWords = 24;
inline constexpr std::uint32_t kPayloadMark = 6;
inline constexpr std::uint64_t kChunkRecordSize = 20;
// Bytes between the end of the stub exe and the first chunk (never read).
inline constexpr std::uint64_t kOverlayGap = 16;
// Inflation limits: a small stream must not expand without bound.
inline constexpr std::uint64_t kMaxIndexSize = 256ull << 20;
inline constexpr std::uint64_t kMaxBlockSize = 64ull << 20;

enum class ChunkCoding : std::uint32_t { Stored = 0, Zlib = 1, Codec = 2 };

// Where a payload is read from: "_Setup.dat" (chunk data in volume files),
// the "MEDIA" resource, or the data appended to Setup's own executable.
enum class PayloadSourceKind { SetupDat, MediaResource, Executable };

// Word numbers in the trailer.
enum TrailerWord : std::uint32_t {
  kMarkWord = 0,
  kCodingWord = 2,
  kChunkCountWord = 3,
  kChunkTableOffsetWord = 4,
  kChunkTableSizeWord = 5,
  kScriptOffsetWord = 7,
  kScriptSizeWord = 8,
  kCodecOffsetWord = 10,
  kCodecSizeWord = 11,
  kSevenZipOffsetWord = 13,
  kSevenZipSizeWord = 14,
  kMediaOffsetWord = 16,
  kMediaSizeWord = 17,
  kIndexOffsetWord = 19,
  kIndexSizeWord = 20,
  kUninstallOffsetWord = 22,
  kUninstallSizeWord = 23,
};

// The embedded program images (offset word, size word).
enum class PayloadImage { Codec, SevenZip, Media, Uninstaller };
struct ImageWords {
  std::uint32_t offsetWord;
  std::uint32_t sizeWord;
};
ImageWords WordsOf(PayloadImage image);

struct PayloadTrailer {
  std::array<std::uint32_t, kTrailerWords> words{};

  bool Present() const { return words[kMarkWord] != 0; }
  std::uint32_t operator[](std::uint32_t i) const { return words[i]; }
  std::uint32_t& operator[](std::uint32_t i) { return words[i]; }
};

struct ChunkRecord {
  std::uint32_t fileId = 0;
  std::uint32_t volume = 1;
  std::uint32_t reserved = 0;
  std::uint32_t offset = 0;  // absolute, in the source or the volume file
  std::uint32_t length = 0;  // bytes of block data
  bool operator==(const ChunkRecord&) const = default;
};

// Little-endian primitives.
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v >> 16));
  out.push_back(std::uint8_t(v >> 24));
}
inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}

// Requires bytes.size() == kTrailerSize.
PayloadTrailer DecodeTrailer(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeTrailer(const PayloadTrailer& trailer);

// Checks the words that place the index in a source of sourceSize bytes and
// the coding; throws PayloadError. Only for a present payload.
void ValidateTrailer(const PayloadTrailer& trailer, std::uint64_t sourceSize);

ChunkRecord DecodeChunkRecord(const std::uint8_t* p);
void AppendChunkRecord(std::vector<std::uint8_t>& out, const ChunkRecord& record);

// True when [offset, offset + size) lies inside [0, limit), in 64-bit.
inline bool RangeInside(std::uint64_t offset, std::uint64_t size, std::uint64_t limit) {
  return offset <= limit && size <= limit - offset;
}

}  // namespace zuvo::setup
