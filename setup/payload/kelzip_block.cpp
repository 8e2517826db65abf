#include "setup/payload/kelzip_block.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace zuvo::kelzip {

namespace {

constexpr std::size_t kHeaderSize = 8;  // raw length + checksum

void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// CRC-32 of the length word and the stream; zlib's crc32 takes at most
// uInt bytes a call, so longer spans go in pieces.
std::uint32_t BlockChecksum(std::span<const std::uint8_t> block) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, block.data(), 4);
  for (std::span<const std::uint8_t> rest = block.subspan(kHeaderSize); !rest.empty();) {
    const std::size_t n = std::min<std::size_t>(rest.size(), 1u << 30);
    crc = crc32(crc, rest.data(), static_cast<uInt>(n));
    rest = rest.subspan(n);
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace

std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> raw, int level) {
  if (raw.size() > 0xFFFFFFFFull) throw std::length_error("a codec block is limited to 4 GiB");
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  std::vector<std::uint8_t> out(kHeaderSize + deflateBound(&z, static_cast<uLong>(raw.size())));
  PutU32(out.data(), static_cast<std::uint32_t>(raw.size()));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data() + kHeaderSize;
  z.avail_out = static_cast<uInt>(out.size() - kHeaderSize);
  const int rc = deflate(&z, Z_FINISH);
  const std::size_t written = out.size() - kHeaderSize - z.avail_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("codec compression failed");
  out.resize(kHeaderSize + written);
  PutU32(out.data() + 4, BlockChecksum(out));
  return out;
}

bool DecodedSize(std::span<const std::uint8_t> block, std::uint32_t& size) {
  if (block.size() < kHeaderSize || GetU32(block.data() + 4) != BlockChecksum(block)) return false;
  size = GetU32(block.data());
  return true;
}

bool DecodeInto(std::span<const std::uint8_t> block, std::span<std::uint8_t> out) {
  std::uint32_t size = 0;
  if (!DecodedSize(block, size) || size != out.size()) return false;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(block.data() + kHeaderSize);
  z.avail_in = static_cast<uInt>(block.size() - kHeaderSize);
  // One spare byte would let a stream that runs long show itself; instead
  // require the stream to end exactly when the buffer is full.
  std::uint8_t spare = 0;
  z.next_out = out.empty() ? &spare : out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  const bool ok = rc == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

bool Decode(std::span<const std::uint8_t> block, std::uint64_t maxSize, std::vector<std::uint8_t>& out) {
  std::uint32_t size = 0;
  if (!DecodedSize(block, size) || size > maxSize) return false;
  // Growing a reused buffer by resize may take up to twice the size; free it
  // and take exactly what the block needs instead.
  if (size > out.capacity()) {
    std::vector<std::uint8_t>().swap(out);
    out.reserve(size);
  }
  out.resize(size);
  if (!DecodeInto(block, out)) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace zuvo::kelzip
