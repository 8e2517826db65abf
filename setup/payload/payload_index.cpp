#include "setup/payload/payload_index.h"

#include "setup/payload/payload_error.h"
#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {

namespace {

void CheckRange(const std::vector<std::uint8_t>& image, std::uint64_t offset, std::uint64_t size, const char* what) {
  if (!RangeInside(offset, size, image.size()))
    throw PayloadError(std::string(what) + " lies outside the payload index");
}

}  // namespace

PayloadIndex PayloadIndex::Read(ByteSource& source) {
  const std::uint64_t size = source.Size();
  if (size < kTrailerSize) throw PayloadError("the file is too short to hold a payload");
  std::uint8_t raw[kTrailerSize];
  source.ReadAt(size - kTrailerSize, raw);
  const PayloadTrailer trailer = DecodeTrailer(raw);
  if (!trailer.Present()) return PayloadIndex{};
  ValidateTrailer(trailer, size);
  const std::vector<std::uint8_t> packed = ReadRange(source, trailer[kIndexOffsetWord], trailer[kIndexSizeWord]);
  return FromImage(trailer, InflateBounded(packed, kMaxIndexSize));
}

PayloadIndex PayloadIndex::FromImage(const PayloadTrailer& trailer, std::vector<std::uint8_t> image) {
  PayloadIndex index;
  index.trailer_ = trailer;
  index.image_ = std::move(image);
  if (!trailer.Present()) return index;
  if (trailer[kCodingWord] > std::uint32_t(ChunkCoding::Codec)) throw PayloadError("unknown chunk coding");

  const std::uint64_t tableSize = std::uint64_t(trailer[kChunkCountWord]) * kChunkRecordSize;
  CheckRange(index.image_, trailer[kChunkTableOffsetWord], tableSize, "the chunk table");
  CheckRange(index.image_, trailer[kScriptOffsetWord], trailer[kScriptSizeWord], "the setup script");
  for (PayloadImage image : {PayloadImage::Codec, PayloadImage::SevenZip, PayloadImage::Media, PayloadImage::Uninstaller}) {
    const ImageWords w = WordsOf(image);
    CheckRange(index.image_, trailer[w.offsetWord], trailer[w.sizeWord], "an embedded program image");
  }
  index.chunks_.reserve(trailer[kChunkCountWord]);
  const std::uint8_t* table = index.image_.data() + trailer[kChunkTableOffsetWord];
  for (std::uint32_t i = 0; i < trailer[kChunkCountWord]; ++i)
    index.chunks_.push_back(DecodeChunkRecord(table + i * kChunkRecordSize));
  return index;
}

std::span<const std::uint8_t> PayloadIndex::Slice(std::uint32_t offsetWord, std::uint32_t sizeWord) const {
  if (!Present()) return {};
  return std::span<const std::uint8_t>(image_).subspan(trailer_[offsetWord], trailer_[sizeWord]);
}

std::span<const std::uint8_t> PayloadIndex::Script() const { return Slice(kScriptOffsetWord, kScriptSizeWord); }

std::span<const std::uint8_t> PayloadIndex::Image(PayloadImage image) const {
  const ImageWords w = WordsOf(image);
  return Slice(w.offsetWord, w.sizeWord);
}

std::vector<ChunkRecord> PayloadIndex::ChunksOf(std::uint32_t fileId) const {
  std::vector<ChunkRecord> out;
  for (const ChunkRecord& r : chunks_)
    if (r.fileId == fileId) out.push_back(r);
  return out;
}

}  // namespace zuvo::setup
