/*
 * Converts between the trailer's 96 raw bytes and its 24 words, and between 20-byte chunk records
 * and ChunkRecord, using the header's little-endian helpers; ValidateTrailer checks a decoded
 * trailer against its source's size, and WordsOf maps each embedded image to its pair of trailer
 * words.
 */
#include "setup/payload/payload_format.h"

#include <string>

#include "setup/payload/payload_error.h"

namespace zuvo::setup {

ImageWords WordsOf(PayloadImage image) {
  switch (image) {
    case PayloadImage::Codec: return {kCodecOffsetWord, kCodecSizeWord};
    case PayloadImage::SevenZip: return {kSevenZipOffsetWord, kSevenZipSizeWord};
    case PayloadImage::Media: return {kMediaOffsetWord, kMediaSizeWord};
    case PayloadImage::Uninstaller: return {kUninstallOffsetWord, kUninstallSizeWord};
  }
  // Reached only for a value outside the four enumerators, since each case returns; it falls back
  // to the uninstaller's words.
  return {kUninstallOffsetWord, kUninstallSizeWord};
}

PayloadTrailer DecodeTrailer(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kTrailerSize) throw PayloadError("the trailer is incomplete");
  PayloadTrailer t;
  for (std::uint32_t i = 0; i < kTrailerWords; ++i) t.words[i] = ReadU32(bytes.data() + 4 * i);
  return t;
}

std::vector<std::uint8_t> EncodeTrailer(const PayloadTrailer& trailer) {
  std::vector<std::uint8_t> out;
  out.reserve(kTrailerSize);
  for (std::uint32_t w : trailer.words) AppendU32(out, w);
  return out;
}

void ValidateTrailer(const PayloadTrailer& t, std::uint64_t sourceSize) {
  if (sourceSize < kTrailerSize) throw PayloadError("the file is too short to hold a payload");
  // The packer writes the index right before the trailer, but any place
  // between the start of the file and the trailer will do.
  if (t[kIndexSizeWord] == 0 || !RangeInside(t[kIndexOffsetWord], t[kIndexSizeWord], sourceSize - kTrailerSize))
    throw PayloadError("the payload index lies outside the file");
  // Codings above Codec (2) are refused before any chunk is read, so a coding word of 3 throws
  // "unknown chunk coding 3".
  if (t[kCodingWord] > std::uint32_t(ChunkCoding::Codec))
    throw PayloadError("unknown chunk coding " + std::to_string(t[kCodingWord]));
}

ChunkRecord DecodeChunkRecord(const std::uint8_t* p) {
  return ChunkRecord{ReadU32(p), ReadU32(p + 4), ReadU32(p + 8), ReadU32(p + 12), ReadU32(p + 16)};
}

void AppendChunkRecord(std::vector<std::uint8_t>& out, const ChunkRecord& r) {
  AppendU32(out, r.fileId);
  AppendU32(out, r.volume);
  AppendU32(out, r.reserved);
  AppendU32(out, r.offset);
  AppendU32(out, r.length);
}

}  // namespace zuvo::setup
