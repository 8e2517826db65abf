/*
 * Turns a file's chunk records back into its bytes. Each record names a volume, an offset and a
 * length, and the chunk there is a run of blocks, each a 4-byte length followed by that many
 * bytes. Each block is decoded by the decoder's single coding (stored, zlib or the codec) and
 * written to a sink. VolumeChunkSources keeps one volume open and swaps it when a record names
 * another. DecodeFile wraps the sink in SizedSink to hold the output to the script's size.
 * VerifyFile walks the same blocks but only totals the decoded sizes.
 */
#include "setup/payload/chunk_decoder.h"

#include <string>

#include "setup/payload/kelzip_block.h"
#include "setup/payload/payload_error.h"

namespace zuvo::setup {

ByteSource& VolumeChunkSources::SourceFor(const ChunkRecord& record) {
  if (record.volume == 0) throw PayloadError("a chunk names volume 0");
  // Only one volume is open at a time, so records that alternate between volumes reopen one each
  // time.
  if (!current_ || currentVolume_ != record.volume) {
    // The old volume is closed before the opener runs, so two volumes are never open together.
    current_.reset();
    current_ = opener_(record.volume);
    if (!current_) throw PayloadError("volume " + std::to_string(record.volume) + " cannot be opened");
    currentVolume_ = record.volume;
  }
  return *current_;
}

void ChunkDecoder::ForEachBlock(ByteSource& source, const ChunkRecord& record,
                                const std::function<void(std::span<const std::uint8_t>)>& onBlock) {
  // The whole chunk is checked once against the source, so each block below needs checking only
  // against the chunk's end.
  if (!RangeInside(record.offset, record.length, source.Size()))
    throw PayloadError("a chunk of file " + std::to_string(record.fileId) + " lies outside its source");
  std::uint64_t position = record.offset;
  const std::uint64_t end = std::uint64_t(record.offset) + record.length;
  while (position < end) {
    // With a chunk of length 6 holding a 1-byte block, position reaches 5 with 1 byte left, which
    // is too few for a header, so it throws.
    if (end - position < 4) throw PayloadError("a block header straddles the end of its chunk");
    std::uint8_t header[4];
    source.ReadAt(position, header);
    position += 4;
    const std::uint64_t n = ReadU32(header);
    // Comparing n with the remaining length avoids computing position + n, which could wrap.
    if (n > end - position) throw PayloadError("a block runs past the end of its chunk");
    if (blockBuffer_.capacity() < n) {  // exactly n: resize alone may take twice the old size
      // Swapping with an empty vector frees the old storage before the reserve, so at most n bytes
      // are held at once.
      std::vector<std::uint8_t>().swap(blockBuffer_);
      blockBuffer_.reserve(static_cast<std::size_t>(n));
    }
    blockBuffer_.resize(static_cast<std::size_t>(n));
    source.ReadAt(position, blockBuffer_);
    position += n;
    // The span points into blockBuffer_, which the next block overwrites, so onBlock must not keep
    // it.
    onBlock(blockBuffer_);
  }
}

void ChunkDecoder::DecodeChunk(ByteSource& source, const ChunkRecord& record, ByteSink& out,
                               ProgressCounter* progress) {
  ForEachBlock(source, record, [&](std::span<const std::uint8_t> block) { DecodeBlock(block, out, progress); });
}

void ChunkDecoder::DecodeBlock(std::span<const std::uint8_t> block, ByteSink& out, ProgressCounter* progress) {
  std::span<const std::uint8_t> decoded;
  switch (coding_) {
    case ChunkCoding::Stored:
      decoded = block;
      break;
    case ChunkCoding::Zlib:
      if (!inflater_) inflater_ = std::make_unique<BoundedInflater>();
      // The inflater is made on the first zlib block and then reused; its output goes into the
      // reused decodedBuffer_ and is capped at kMaxBlockSize while inflating.
      inflater_->Inflate(block, kMaxBlockSize, decodedBuffer_);
      decoded = decodedBuffer_;
      break;
    case ChunkCoding::Codec:
      if (!codec_) throw PayloadError("the chunk codec library is missing");
      codec_->Decode(block, decodedBuffer_);
      // The codec's output is bounded only after decoding, by checking the size it produced.
      if (decodedBuffer_.size() > kMaxBlockSize) throw PayloadError("a coded block expands past its limit");
      decoded = decodedBuffer_;
      break;
    default:
      throw PayloadError("unknown chunk coding");
  }
  out.Write(decoded);
  // Progress counts decoded bytes, not packed ones.
  if (progress) progress->Add(decoded.size());
}

namespace {

// Passes bytes on while they stay within the file's size.
class SizedSink final : public ByteSink {
 public:
  SizedSink(ByteSink& out, std::uint64_t size, std::uint32_t fileId) : out_(out), size_(size), fileId_(fileId) {}
  void Write(std::span<const std::uint8_t> bytes) override {
    // written_ never exceeds size_, so the subtraction cannot wrap. With size 10 and 8 bytes
    // written, a 3-byte write throws before anything is passed on.
    if (bytes.size() > size_ - written_)
      throw PayloadError("file " + std::to_string(fileId_) + " decodes to more than its " + std::to_string(size_) +
                         " bytes");
    out_.Write(bytes);
    written_ += bytes.size();
  }
  void CheckComplete() const {
    // This catches a file whose chunks end before its size is reached.
    if (written_ != size_)
      throw PayloadError("file " + std::to_string(fileId_) + " decodes to " + std::to_string(written_) +
                         " bytes instead of its " + std::to_string(size_));
  }

 private:
  ByteSink& out_;
  std::uint64_t size_;
  std::uint32_t fileId_;
  std::uint64_t written_ = 0;
};

}  // namespace

void ChunkDecoder::DecodeFile(std::span<const ChunkRecord> records, ChunkSources& sources, ByteSink& out,
                              ProgressCounter* progress, std::optional<std::int64_t> expectedSize) {
  if (!expectedSize) {
    // Without an expected size, the output is neither limited nor checked for length.
    for (const ChunkRecord& record : records) DecodeChunk(sources.SourceFor(record), record, out, progress);
    return;
  }
  if (records.empty() && *expectedSize != 0)
    throw PayloadError("a file of " + std::to_string(*expectedSize) + " bytes has no chunk record");
  // The file id only labels messages; it is 0 when there is no record. No records with size 0
  // decode to an empty file.
  const std::uint32_t fileId = records.empty() ? 0 : records.front().fileId;
  if (*expectedSize < 0) throw PayloadError("file " + std::to_string(fileId) + " has no valid size in the script");
  SizedSink sized(out, static_cast<std::uint64_t>(*expectedSize), fileId);
  for (const ChunkRecord& record : records) DecodeChunk(sources.SourceFor(record), record, sized, progress);
  sized.CheckComplete();
}

}  // namespace zuvo::setup

namespace zuvo::setup {

void ChunkDecoder::VerifyFile(std::span<const ChunkRecord> records, ChunkSources& sources, std::int64_t expectedSize,
                              const std::function<bool(const ChunkRecord&)>& skip) {
  const std::uint32_t fileId = records.empty() ? 0 : records.front().fileId;
  const std::string file = "file " + std::to_string(fileId);
  if (expectedSize < 0) throw PayloadError(file + " has no valid size in the script");
  if (records.empty() && expectedSize != 0)
    throw PayloadError("a file of " + std::to_string(expectedSize) + " bytes has no chunk record");
  std::uint64_t decodedTotal = 0;
  bool skipped = false;
  for (const ChunkRecord& record : records) {
    // A skipped chunk's bytes are not counted, so once any chunk is skipped the exact-total check
    // at the end is dropped; the upper bound still applies to what is counted.
    if (skip && skip(record)) {
      skipped = true;
      continue;
    }
    ForEachBlock(sources.SourceFor(record), record, [&](std::span<const std::uint8_t> block) {
      std::uint64_t decoded = 0;
      switch (coding_) {
        case ChunkCoding::Stored:
          decoded = block.size();
          break;
        case ChunkCoding::Zlib:
          if (!inflater_) inflater_ = std::make_unique<BoundedInflater>();
          inflater_->Inflate(block, kMaxBlockSize, decodedBuffer_);
          decoded = decodedBuffer_.size();
          break;
        case ChunkCoding::Codec: {
          std::uint32_t size = 0;
          // For the codec, the block's decoded size is read without decoding it; an unreadable
          // size counts as a corrupt block.
          if (!kelzip::DecodedSize(block, size)) throw PayloadError("a compressed block of " + file + " is corrupt");
          if (size > kMaxBlockSize) throw PayloadError("a coded block expands past its limit");
          decoded = size;
          break;
        }
        default:
          throw PayloadError("unknown chunk coding");
      }
      decodedTotal += decoded;
      // The check runs after each block, so an oversized file fails at the first block that passes
      // its size rather than after the whole walk.
      if (decodedTotal > static_cast<std::uint64_t>(expectedSize))
        throw PayloadError(file + " decodes to more than its " + std::to_string(expectedSize) + " bytes");
    });
  }
  if (!skipped && decodedTotal != static_cast<std::uint64_t>(expectedSize))
    throw PayloadError(file + " decodes to " + std::to_string(decodedTotal) + " bytes instead of its " +
                       std::to_string(expectedSize));
}

}  // namespace zuvo::setup
