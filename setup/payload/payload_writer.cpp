/*
 * Builds payload bytes for the three source kinds. BlockCoder cuts each file into blockSize
 * pieces, codes each one and frames it as "u32 n + n bytes"; DataOrder puts setup-time files
 * first. WriteSingleSource lays all chunks in one stream for the appended exe and the media blob,
 * while WriteVolumePayload spreads them over volume buffers. Both finish with BuildIndexImage,
 * which packs the chunk table, script and images into one image, and AppendIndexAndTrailer, which
 * deflates it and fills T[19] and T[20].
 */
#include "setup/payload/payload_writer.h"

#include <algorithm>
#include <stdexcept>

#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {

namespace {

// Its 16 bytes fill the kOverlayGap between the stub's end and the first chunk, so the first
// record's offset is the stub size plus 16.
constexpr char kFiller[16] = {'S', 'E', 'T', 'U', 'P', '-', 'P', 'A', 'Y', 'L', 'O', 'A', 'D', 0, 0, 0};

std::uint32_t CheckedU32(std::uint64_t v, const char* what) {
  // Every 32-bit field passes through here, so a size or offset past 4 GiB throws
  // std::length_error instead of wrapping.
  if (v > 0xFFFFFFFFull) throw std::length_error(std::string(what) + " does not fit the payload's 32-bit fields");
  return static_cast<std::uint32_t>(v);
}

class BlockCoder {
 public:
  explicit BlockCoder(const PayloadWriterOptions& o) : options_(o) {
    if (o.blockSize == 0) throw std::invalid_argument("the block size must not be 0");
    if (o.coding == ChunkCoding::Codec && !o.codecEncoder)
      throw std::invalid_argument("coding 2 needs the codec's encoder");
  }
  // The file's blocks, each as "u32 n + n bytes".
  std::vector<std::vector<std::uint8_t>> Encode(std::span<const std::uint8_t> data) const {
    std::vector<std::vector<std::uint8_t>> blocks;
    // An empty file yields no blocks; a 10-byte file with blockSize 4 yields raw pieces of 4, 4
    // and 2 bytes.
    for (std::size_t at = 0; at < data.size(); at += options_.blockSize) {
      const auto raw = data.subspan(at, std::min<std::size_t>(options_.blockSize, data.size() - at));
      std::vector<std::uint8_t> coded;
      switch (options_.coding) {
        case ChunkCoding::Stored: coded.assign(raw.begin(), raw.end()); break;
        case ChunkCoding::Zlib: coded = DeflateZlib(raw, options_.zlibLevel); break;
        case ChunkCoding::Codec: coded = options_.codecEncoder(raw); break;
      }
      std::vector<std::uint8_t> block;
      block.reserve(coded.size() + 4);
      AppendU32(block, CheckedU32(coded.size(), "a coded block"));
      block.insert(block.end(), coded.begin(), coded.end());
      blocks.push_back(std::move(block));
    }
    return blocks;
  }

 private:
  // Held by reference, so the options must outlive the coder; each caller builds the coder locally
  // beside them.
  const PayloadWriterOptions& options_;
};

// Setup-time files first (they must lie in volume 1), each group in order.
std::vector<const PayloadFile*> DataOrder(const PayloadParts& parts) {
  std::vector<const PayloadFile*> order;
  for (const PayloadFile& f : parts.files)
    if (f.setupTime) order.push_back(&f);
  for (const PayloadFile& f : parts.files)
    if (!f.setupTime) order.push_back(&f);
  return order;
}

// Index image: chunk table, script, codec, 7-Zip, media, uninstaller; the
// trailer words name each piece. Returns the trailer (without T[19], T[20]).
PayloadTrailer BuildIndexImage(const PayloadParts& parts, const std::vector<ChunkRecord>& records,
                               ChunkCoding coding, std::vector<std::uint8_t>& image) {
  PayloadTrailer t;
  t[kMarkWord] = kPayloadMark;
  t[kCodingWord] = static_cast<std::uint32_t>(coding);
  t[kChunkCountWord] = CheckedU32(records.size(), "the chunk table");
  // The table sits at offset 0 of the image, so the script follows it at the record count times
  // 20.
  t[kChunkTableOffsetWord] = 0;
  t[kChunkTableSizeWord] = CheckedU32(records.size() * kChunkRecordSize, "the chunk table");
  image.clear();
  for (const ChunkRecord& r : records) AppendChunkRecord(image, r);
  // Each piece's offset is the image size before its insert; e.g. 3 records give a 60-byte table,
  // so a 100-byte script lands at 60 and the codec image at 160.
  auto place = [&](const std::vector<std::uint8_t>& bytes, std::uint32_t offsetWord, std::uint32_t sizeWord) {
    t[offsetWord] = CheckedU32(image.size(), "the payload index");
    t[sizeWord] = CheckedU32(bytes.size(), "an index piece");
    image.insert(image.end(), bytes.begin(), bytes.end());
  };
  place(parts.script, kScriptOffsetWord, kScriptSizeWord);
  place(parts.codecImage, kCodecOffsetWord, kCodecSizeWord);
  place(parts.sevenZipImage, kSevenZipOffsetWord, kSevenZipSizeWord);
  place(parts.mediaImage, kMediaOffsetWord, kMediaSizeWord);
  place(parts.uninstallerImage, kUninstallOffsetWord, kUninstallSizeWord);
  CheckedU32(image.size(), "the payload index");
  return t;
}

// Appends index + trailer to out (the index at out's current end).
void AppendIndexAndTrailer(PayloadTrailer trailer, const std::vector<std::uint8_t>& image,
                           std::vector<std::uint8_t>& out) {
  const std::vector<std::uint8_t> packed = DeflateZlib(image, 9);
  // The index offset is out's size before the packed bytes go in, counted from out's byte 0, and
  // the trailer follows the index directly.
  trailer[kIndexOffsetWord] = CheckedU32(out.size(), "the payload");
  trailer[kIndexSizeWord] = CheckedU32(packed.size(), "the payload index");
  out.insert(out.end(), packed.begin(), packed.end());
  const std::vector<std::uint8_t> words = EncodeTrailer(trailer);
  out.insert(out.end(), words.begin(), words.end());
}

// One stream of chunk data with absolute offsets from its byte 0.
std::vector<std::uint8_t> WriteSingleSource(std::vector<std::uint8_t> out, const PayloadParts& parts,
                                            const PayloadWriterOptions& options) {
  const BlockCoder coder(options);
  std::vector<ChunkRecord> records;
  for (const PayloadFile* f : DataOrder(parts)) {
    // Every file gets a record in volume 1, even an empty one with length 0.
    ChunkRecord r{f->id, 1, 0, CheckedU32(out.size(), "the payload's chunk data"), 0};
    for (const auto& block : coder.Encode(f->data)) out.insert(out.end(), block.begin(), block.end());
    r.length = CheckedU32(out.size() - r.offset, "a chunk");
    CheckedU32(out.size(), "the payload's chunk data");
    records.push_back(r);
  }
  std::vector<std::uint8_t> image;
  const PayloadTrailer trailer = BuildIndexImage(parts, records, options.coding, image);
  AppendIndexAndTrailer(trailer, image, out);
  return out;
}

}  // namespace

std::vector<std::uint8_t> WriteAppendedPayload(std::span<const std::uint8_t> stub, const PayloadParts& parts,
                                               const PayloadWriterOptions& options) {
  std::vector<std::uint8_t> out(stub.begin(), stub.end());
  out.insert(out.end(), std::begin(kFiller), std::end(kFiller));
  return WriteSingleSource(std::move(out), parts, options);
}

std::vector<std::uint8_t> WriteMediaBlob(const PayloadParts& parts, const PayloadWriterOptions& options) {
  return WriteSingleSource({}, parts, options);
}

VolumePayload WriteVolumePayload(const PayloadParts& parts, const PayloadWriterOptions& options,
                                 std::uint64_t volumeSize) {
  if (volumeSize == 0) throw std::invalid_argument("the volume size must not be 0");
  const BlockCoder coder(options);
  VolumePayload result;
  result.volumes.emplace_back();  // Data\_0001.dat exists even when empty
  std::vector<ChunkRecord> records;
  for (const PayloadFile* f : DataOrder(parts)) {
    auto open = [&] {
      std::vector<std::uint8_t>& v = result.volumes.back();
      return ChunkRecord{f->id, CheckedU32(result.volumes.size(), "the volume count"), 0,
                         CheckedU32(v.size(), "a volume"), 0};
    };
    ChunkRecord r = open();
    for (const auto& block : coder.Encode(f->data)) {
      std::vector<std::uint8_t>* v = &result.volumes.back();
      const bool fits = v->size() + block.size() <= volumeSize;
      // A block that would overflow starts a new volume, except for setup-time files, which must
      // stay in volume 1. An empty volume also takes the block, so a block larger than volumeSize
      // goes alone into it.
      if (!fits && !f->setupTime && !v->empty()) {
        // Close this volume's record and go on in the next volume.
        if (r.length > 0) records.push_back(r);
        result.volumes.emplace_back();
        r = open();
        v = &result.volumes.back();
      }
      v->insert(v->end(), block.begin(), block.end());
      r.length = CheckedU32(v->size() - r.offset, "a chunk");
    }
    // The last record is kept when it holds data, or when this file has no record yet, so an empty
    // file still gets one zero-length record.
    if (r.length > 0 || records.empty() || records.back().fileId != f->id) records.push_back(r);
  }
  std::vector<std::uint8_t> image;
  const PayloadTrailer trailer = BuildIndexImage(parts, records, options.coding, image);
  // setupDat receives only the index and trailer; the table's chunk offsets refer to the volume
  // buffers.
  AppendIndexAndTrailer(trailer, image, result.setupDat);
  return result;
}

}  // namespace zuvo::setup
