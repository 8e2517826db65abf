/*
 * Packs a byte buffer into a block and unpacks it again. A block is a 4-byte little-endian length
 * of the raw data followed by a raw deflate stream, with no zlib header or checksum. Encode writes
 * the length and then compresses everything in one deflate call. DecodedSize reads the length
 * back. DecodeInto inflates into a caller buffer that must match that length exactly. Decode
 * checks the length against a caller limit, sizes a vector from it and then calls DecodeInto.
 */
#include "components/kelzip/kelzip_codec.h"

#include <zlib.h>

#include <stdexcept>

namespace zuvo::kelzip {

std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> raw, int level) {
  // The length prefix is 32 bits, so a longer input could not be recorded in the block.
  if (raw.size() > 0xFFFFFFFFull) throw std::length_error("a codec block is limited to 4 GiB");
  z_stream z{};
  // Window bits of -15 select raw deflate with a 32 KiB window. Any init failure is reported as
  // bad_alloc.
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  // deflateBound is the worst-case compressed size, so a single Z_FINISH call always has room; the
  // 4 extra bytes hold the length.
  std::vector<std::uint8_t> out(4 + deflateBound(&z, static_cast<uLong>(raw.size())));
  const auto n = static_cast<std::uint32_t>(raw.size());
  // Little-endian: n = 0x00012345 is written as 45 23 01 00.
  out[0] = std::uint8_t(n);
  out[1] = std::uint8_t(n >> 8);
  out[2] = std::uint8_t(n >> 16);
  out[3] = std::uint8_t(n >> 24);
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data() + 4;
  z.avail_out = static_cast<uInt>(out.size() - 4);
  const int rc = deflate(&z, Z_FINISH);
  const std::size_t written = out.size() - 4 - z.avail_out;
  // The stream is released before the check below, so its state is freed on the failure path as
  // well.
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("codec compression failed");
  // Trims the worst-case buffer down to the bytes deflate actually produced.
  out.resize(4 + written);
  return out;
}

// Fails for blocks shorter than the 4-byte prefix and leaves size untouched.
bool DecodedSize(std::span<const std::uint8_t> block, std::uint32_t& size) {
  if (block.size() < 4) return false;
  size = std::uint32_t(block[0]) | std::uint32_t(block[1]) << 8 | std::uint32_t(block[2]) << 16 |
         std::uint32_t(block[3]) << 24;
  return true;
}

bool DecodeInto(std::span<const std::uint8_t> block, std::span<std::uint8_t> out) {
  std::uint32_t size = 0;
  // The output buffer must be exactly the declared size, so a mismatch is rejected before any
  // inflating.
  if (!DecodedSize(block, size) || size != out.size()) return false;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(block.data() + 4);
  z.avail_in = static_cast<uInt>(block.size() - 4);
  // One spare byte would let a stream that runs long show itself; instead
  // require the stream to end exactly when the buffer is full.
  std::uint8_t spare = 0;
  // An empty output still needs a non-null pointer; with avail_out 0, nothing is written to it.
  z.next_out = out.empty() ? &spare : out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  // The stream must end, fill the buffer and use all input. A block declaring 10 bytes whose
  // stream yields 8 fails because avail_out is 2.
  const bool ok = rc == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

bool Decode(std::span<const std::uint8_t> block, std::uint64_t maxSize, std::vector<std::uint8_t>& out) {
  std::uint32_t size = 0;
  // The declared size is checked against the limit before the resize, so a forged header cannot
  // force a large allocation.
  if (!DecodedSize(block, size) || size > maxSize) return false;
  out.resize(size);
  if (!DecodeInto(block, out)) {
    // A failed decode leaves out empty rather than half filled.
    out.clear();
    return false;
  }
  return true;
}

}  // namespace zuvo::kelzip
