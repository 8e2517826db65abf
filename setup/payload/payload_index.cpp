/*
 * Loads and checks a payload index. Read takes the trailer from the end of a source, validates it
 * and inflates the index block it places. FromImage checks every range the trailer names against
 * the inflated image, decodes the chunk table, and builds byFile_, which ChunksOf binary-searches.
 * Read then runs CheckChunkTable to refuse duplicate, out-of-source and overlapping records.
 * Script and Image return views into the owned image, so they last only as long as the index.
 */
#include "setup/payload/payload_index.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "setup/payload/payload_error.h"
#include "setup/payload/pe_image.h"
#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {

namespace {

void CheckRange(const std::vector<std::uint8_t>& image, std::uint64_t offset, std::uint64_t size, const char* what) {
  if (!RangeInside(offset, size, image.size()))
    throw PayloadError(std::string(what) + " lies outside the payload index");
}

std::string FileText(std::uint32_t fileId) { return "file " + std::to_string(fileId); }

// The end of the last range the trailer places in the index: the index's
// inflated size when the trailer is sound (checked after inflating).
std::uint64_t IndexEndFromTrailer(const PayloadTrailer& t) {
  // Summed in 64-bit so offset plus count times 20 cannot wrap; e.g. offset 0 with 3 records ends
  // at 60, and the maxima with the script and the images give the highest end.
  std::uint64_t end = std::uint64_t(t[kChunkTableOffsetWord]) + std::uint64_t(t[kChunkCountWord]) * kChunkRecordSize;
  end = std::max(end, std::uint64_t(t[kScriptOffsetWord]) + t[kScriptSizeWord]);
  for (PayloadImage image : {PayloadImage::Codec, PayloadImage::SevenZip, PayloadImage::Media, PayloadImage::Uninstaller}) {
    const ImageWords w = WordsOf(image);
    end = std::max(end, std::uint64_t(t[w.offsetWord]) + t[w.sizeWord]);
  }
  return end;
}

}  // namespace

PayloadIndex PayloadIndex::Read(ByteSource& source, PayloadSourceKind kind) {
  const std::uint64_t size = source.Size();
  if (kind == PayloadSourceKind::Executable) {
    const std::optional<std::uint64_t> imageEnd = PeImageEnd(source);
    // An executable whose PE image ends exactly at the file's end has nothing appended and yields
    // an empty index; any extra byte sends it on to the trailer checks.
    if (imageEnd && *imageEnd == size) return PayloadIndex{};
  }
  if (size < kTrailerSize) throw PayloadError("the file is too short to hold a payload");
  std::uint8_t raw[kTrailerSize];
  source.ReadAt(size - kTrailerSize, raw);
  const PayloadTrailer trailer = DecodeTrailer(raw);
  // Bytes are there, so a trailer that marks no payload is a damaged one
  // (junk appended, a changed byte), never a silent "nothing to install".
  if (!trailer.Present()) throw PayloadError("the trailer at the end of the file marks no payload");
  ValidateTrailer(trailer, size);
  const std::vector<std::uint8_t> packed = ReadRange(source, trailer[kIndexOffsetWord], trailer[kIndexSizeWord]);
  // kMaxIndexSize bounds the inflation; FromImage then checks every range against the image
  // actually produced.
  PayloadIndex index = FromImage(trailer, InflateBounded(packed, kMaxIndexSize, IndexEndFromTrailer(trailer)));
  // The table check needs the source's size and kind, which FromImage does not have, so it runs
  // only on this path.
  index.CheckChunkTable(kind, size);
  return index;
}

PayloadIndex PayloadIndex::FromImage(const PayloadTrailer& trailer, std::vector<std::uint8_t> image) {
  PayloadIndex index;
  index.trailer_ = trailer;
  index.image_ = std::move(image);
  // An unmarked trailer yields an index with no chunks, so Slice then returns empty spans.
  if (!trailer.Present()) return index;
  if (trailer[kCodingWord] > std::uint32_t(ChunkCoding::Codec)) throw PayloadError("unknown chunk coding");

  // A 64-bit product, so a count near 2^32 cannot wrap into a small size that passes CheckRange.
  const std::uint64_t tableSize = std::uint64_t(trailer[kChunkCountWord]) * kChunkRecordSize;
  CheckRange(index.image_, trailer[kChunkTableOffsetWord], tableSize, "the chunk table");
  CheckRange(index.image_, trailer[kScriptOffsetWord], trailer[kScriptSizeWord], "the setup script");
  for (PayloadImage image : {PayloadImage::Codec, PayloadImage::SevenZip, PayloadImage::Media, PayloadImage::Uninstaller}) {
    const ImageWords w = WordsOf(image);
    CheckRange(index.image_, trailer[w.offsetWord], trailer[w.sizeWord], "an embedded program image");
  }
  const std::uint32_t count = trailer[kChunkCountWord];
  index.chunks_.reserve(count);
  const std::uint8_t* table = index.image_.data() + trailer[kChunkTableOffsetWord];
  for (std::uint32_t i = 0; i < count; ++i) index.chunks_.push_back(DecodeChunkRecord(table + i * kChunkRecordSize));

  index.byFile_.resize(count);
  std::iota(index.byFile_.begin(), index.byFile_.end(), 0u);
  // The stable sort keeps one file's records in table order; e.g. file ids [5, 2, 5] give byFile_
  // [1, 0, 2].
  std::stable_sort(index.byFile_.begin(), index.byFile_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return index.chunks_[a].fileId < index.chunks_[b].fileId;
  });
  return index;
}

// A file's data has one record, or with volume files one per volume it
// touches; records never share bytes. Damage that keeps every range valid
// (a changed file id, a record pointing into its neighbour) and crafted
// tables that would decode one chunk over and over are refused here.
void PayloadIndex::CheckChunkTable(PayloadSourceKind kind, std::uint64_t sourceSize) const {
  const bool volumes = kind == PayloadSourceKind::SetupDat;
  if (volumes) {
    // Among one file's records no volume repeats.
    std::vector<std::uint32_t> order = byFile_;
    // Ordering by volume within each file puts a repeated volume next to its twin, so one adjacent
    // comparison finds it; e.g. file 3 with volumes 2, 1, 2 sorts to 1, 2, 2 and throws.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const ChunkRecord &x = chunks_[a], &y = chunks_[b];
      return x.fileId != y.fileId ? x.fileId < y.fileId : x.volume < y.volume;
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
      const ChunkRecord &a = chunks_[order[i - 1]], &b = chunks_[order[i]];
      if (a.fileId == b.fileId && a.volume == b.volume)
        throw PayloadError(FileText(a.fileId) + " has two chunk records in volume " + std::to_string(a.volume));
    }
  } else {
    // byFile_ groups equal file ids, so two adjacent equal ids mean a file with a second record.
    for (std::size_t i = 1; i < byFile_.size(); ++i)
      if (chunks_[byFile_[i - 1]].fileId == chunks_[byFile_[i]].fileId)
        throw PayloadError(FileText(chunks_[byFile_[i]].fileId) + " has more than one chunk record");
    // Only single sources are bounded by sourceSize; for SetupDat the offsets point into volume
    // files, not this source.
    for (const ChunkRecord& r : chunks_)
      if (!RangeInside(r.offset, r.length, sourceSize))
        throw PayloadError("a chunk of " + FileText(r.fileId) + " lies outside its source");
  }

  // Overlap: within one source (one volume), sorted by offset.
  std::vector<std::uint32_t> placed;
  placed.reserve(chunks_.size());
  // Empty records occupy no bytes, so one at another record's offset is no overlap.
  for (std::uint32_t i = 0; i < chunks_.size(); ++i)
    if (chunks_[i].length != 0) placed.push_back(i);
  std::sort(placed.begin(), placed.end(), [&](std::uint32_t a, std::uint32_t b) {
    const ChunkRecord &x = chunks_[a], &y = chunks_[b];
    const std::uint32_t vx = volumes ? x.volume : 0, vy = volumes ? y.volume : 0;
    return vx != vy ? vx < vy : x.offset < y.offset;
  });
  for (std::size_t i = 1; i < placed.size(); ++i) {
    const ChunkRecord &a = chunks_[placed[i - 1]], &b = chunks_[placed[i]];
    if (volumes && a.volume != b.volume) continue;
    // Checking neighbours is enough: any overlap with a later record also reaches the next one's
    // start. E.g. offset 100, length 50 against offset 140 throws; against 150 it passes.
    if (std::uint64_t(a.offset) + a.length > b.offset)
      throw PayloadError("the chunks of " + FileText(a.fileId) + " and " + FileText(b.fileId) + " overlap");
  }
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
  std::size_t low = 0, high = byFile_.size();
  while (low < high) {  // first position whose file id is not below fileId
    ++lookupSteps_;
    const std::size_t mid = low + (high - low) / 2;
    if (chunks_[byFile_[mid]].fileId < fileId) low = mid + 1;
    else high = mid;
  }
  std::vector<ChunkRecord> out;
  // A missing file id leaves low at another id or at the end, so the result is empty.
  for (; low < byFile_.size() && chunks_[byFile_[low]].fileId == fileId; ++low) {
    ++lookupSteps_;
    out.push_back(chunks_[byFile_[low]]);
  }
  return out;
}

}  // namespace zuvo::setup
