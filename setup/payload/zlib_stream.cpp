#include "setup/payload/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "setup/payload/payload_error.h"

namespace zuvo::setup {

namespace {
constexpr std::size_t kScratchSize = 64 * 1024;
// Deflate cannot expand a stream more than about 1032 times.
constexpr std::uint64_t kMaxHintRatio = 1032;
}  // namespace

struct BoundedInflater::State {
  z_stream z{};
  bool ready = false;
  std::vector<std::uint8_t> scratch;  // counting pass output, thrown away
  int passes = 0;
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

namespace {

// Inflates into [out, out + room); returns the bytes written and sets ended
// when the stream's end (and its check) was reached. Stops when the room is
// full. Throws PayloadError for a corrupt or truncated stream.
std::uint64_t InflateInto(z_stream& z, std::uint8_t* out, std::uint64_t room, bool& ended) {
  std::uint8_t none = 0;
  if (room == 0) out = &none;  // zlib wants a buffer even for no room
  std::uint64_t produced = 0;
  ended = false;
  for (;;) {
    z.next_out = out + produced;
    z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(room - produced, 0x40000000));
    const uInt before = z.avail_out;
    const int rc = inflate(&z, Z_NO_FLUSH);
    produced += before - z.avail_out;
    if (rc == Z_STREAM_END) {
      ended = true;
      return produced;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw PayloadError("a compressed block is corrupt");
    // Full: the stream may still end here (end of block, check) without
    // another byte of output; a zero-room call finds out.
    if (produced == room) {
      if (before == 0) return produced;
      continue;
    }
    if (z.avail_in == 0 && z.avail_out != 0) throw PayloadError("a compressed block is truncated");
  }
}

}  // namespace

// Never holds more than the cap: the output goes into the buffer's present
// room (at least a guess from the input size, at most the cap). A stream
// that does not fit is inflated on into a small scratch buffer only to learn
// its size, refused as soon as that passes the cap; then the buffer is freed,
// allocated once at the exact size and the stream inflated again. Growing by
// doubling instead would hold up to twice the cap, and more while copying.
void BoundedInflater::Inflate(std::span<const std::uint8_t> stream, std::uint64_t maxSize,
                              std::vector<std::uint8_t>& out, std::uint64_t sizeHint) {
  z_stream& z = state_->z;
  if (stream.size() > 0xFFFFFFFFull) throw PayloadError("a compressed stream is too long");
  auto restart = [&] {
    if (inflateReset(&z) != Z_OK) throw PayloadError("the decompressor cannot be reset");
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
  };
  restart();
  state_->passes = 1;

  // A hint comes from data that may be damaged: believe it only up to what
  // the stream can hold, so a few bad bytes cannot claim the whole cap.
  const std::uint64_t believable = std::min<std::uint64_t>(sizeHint, std::uint64_t(stream.size()) * kMaxHintRatio);
  const std::uint64_t guess = std::max<std::uint64_t>({4096, std::uint64_t(stream.size()) * 4, believable});
  const std::uint64_t room = std::min<std::uint64_t>(std::max<std::uint64_t>(out.capacity(), guess), maxSize);
  if (out.capacity() < room) {
    std::vector<std::uint8_t>().swap(out);
    out.reserve(static_cast<std::size_t>(room));
  }
  out.resize(static_cast<std::size_t>(room));
  bool ended = false;
  std::uint64_t produced = InflateInto(z, out.data(), room, ended);

  if (!ended) {
    // Count the rest.
    state_->scratch.resize(kScratchSize);
    std::uint64_t total = produced;
    while (!ended) {
      total += InflateInto(z, state_->scratch.data(), kScratchSize, ended);
      if (total > maxSize) throw PayloadError("a compressed block expands past its limit");
    }
    if (total > produced) {
      std::vector<std::uint8_t>().swap(out);
      out.reserve(static_cast<std::size_t>(total));
      out.resize(static_cast<std::size_t>(total));
      restart();
      state_->passes = 2;
      produced = InflateInto(z, out.data(), total, ended);
      if (produced != total || !ended) throw PayloadError("a compressed block is corrupt");
    }
  }
  if (z.avail_in != 0) throw PayloadError("a compressed block has trailing bytes");
  out.resize(static_cast<std::size_t>(produced));
}

int BoundedInflater::LastPasses() const { return state_->passes; }

std::vector<std::uint8_t> InflateBounded(std::span<const std::uint8_t> stream, std::uint64_t maxSize,
                                         std::uint64_t sizeHint) {
  BoundedInflater inflater;
  std::vector<std::uint8_t> out;
  inflater.Inflate(stream, maxSize, out, sizeHint);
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
