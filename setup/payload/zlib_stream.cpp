#include "setup/payload/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "setup/payload/payload_error.h"

namespace zuvo::setup {

struct BoundedInflater::State {
  z_stream z{};
  bool ready = false;
};

BoundedInflater::BoundedInflater() : state_(new State) {
  if (inflateInit(&state_->z) != Z_OK) {
    delete state_;
    throw std::bad_alloc();
  }
  state_->ready = true;
}

BoundedInflater::~BoundedInflater() {
  if (state_->ready) inflateEnd(&state_->z);
  delete state_;
}

void BoundedInflater::Inflate(std::span<const std::uint8_t> stream, std::uint64_t maxSize,
                              std::vector<std::uint8_t>& out) {
  z_stream& z = state_->z;
  if (inflateReset(&z) != Z_OK) throw PayloadError("the decompressor cannot be reset");
  if (stream.size() > 0xFFFFFFFFull) throw PayloadError("a compressed stream is too long");
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());

  // Start from a guess of 4x the input (within the cap) and double from there.
  std::uint64_t capacity = std::max<std::uint64_t>(out.capacity(), std::max<std::uint64_t>(4096, stream.size() * 4));
  capacity = std::min(capacity, maxSize + 1);
  out.resize(static_cast<std::size_t>(capacity));
  std::uint64_t produced = 0;
  for (;;) {
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(out.size() - produced, 0x7FFFFFFF));
    const uInt before = z.avail_out;
    const int rc = inflate(&z, Z_NO_FLUSH);
    produced += before - z.avail_out;
    if (produced > maxSize) throw PayloadError("a compressed block expands past its limit");
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw PayloadError("a compressed block is corrupt");
    if (z.avail_out == 0) {
      if (out.size() > maxSize) throw PayloadError("a compressed block expands past its limit");
      out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(out.size()) * 2, maxSize + 1)));
    } else if (z.avail_in == 0) {
      throw PayloadError("a compressed block is truncated");
    }
  }
  if (z.avail_in != 0) throw PayloadError("a compressed block has trailing bytes");
  out.resize(static_cast<std::size_t>(produced));
}

std::vector<std::uint8_t> InflateBounded(std::span<const std::uint8_t> stream, std::uint64_t maxSize) {
  BoundedInflater inflater;
  std::vector<std::uint8_t> out;
  inflater.Inflate(stream, maxSize, out);
  return out;
}

std::vector<std::uint8_t> DeflateZlib(std::span<const std::uint8_t> data, int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  out.resize(size);
  return out;
}

}  // namespace zuvo::setup
