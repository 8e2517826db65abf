/*
 * Reads package bytes at given offsets from a span held elsewhere or from a file opened with the C
 * library. Each read first checks that the requested range lies within the source's size, so an
 * out-of-range request throws PayloadError before any data is touched. ReadRange sizes a new
 * vector from the range and fills it through the source's own ReadAt.
 */
#include "setup/payload/byte_source.h"

#include <cstdio>
#include <cstring>

#include "setup/payload/payload_error.h"
#include "setup/payload/payload_format.h"

namespace zuvo::setup {

void MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (!RangeInside(offset, out.size(), bytes_.size())) throw PayloadError("a read runs past the end of the package");
  // An empty request copies nothing, so memcpy is never reached with a zero count.
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
}

StdioFileSource::StdioFileSource(const std::filesystem::path& path) {
#ifdef _WIN32
  file_ = _wfopen(path.c_str(), L"rb");
#else
  file_ = std::fopen(path.c_str(), "rb");
#endif
  if (!file_) throw PayloadError("cannot open " + path.string());
  std::error_code ec;
  // The size is taken once at open; every later ReadAt is checked against this stored value, not
  // the file's current length.
  size_ = std::filesystem::file_size(path, ec);
  if (ec) {
    std::fclose(file_);
    throw PayloadError("cannot read the size of " + path.string());
  }
}

StdioFileSource::~StdioFileSource() {
  if (file_) std::fclose(file_);
}

void StdioFileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (!RangeInside(offset, out.size(), size_)) throw PayloadError("a read runs past the end of the package");
  if (out.empty()) return;
  // position_ holds where the stream stands after the last good read, so a sequential pattern (a
  // 4-byte header at 100, then its body at 104) skips the seek.
  if (position_ != offset) {
#ifdef _WIN32
    const int rc = _fseeki64(file_, static_cast<long long>(offset), SEEK_SET);
#else
    const int rc = fseeko(file_, static_cast<off_t>(offset), SEEK_SET);
#endif
    if (rc != 0) throw PayloadError("cannot seek in the package");
  }
  if (std::fread(out.data(), 1, out.size(), file_) != out.size()) {
    // After a short read the stream position is unknown; the all-ones value matches no in-range
    // offset, so the next read always seeks.
    position_ = ~0ull;
    throw PayloadError("cannot read the package");
  }
  position_ = offset + out.size();
}

std::vector<std::uint8_t> ReadRange(ByteSource& source, std::uint64_t offset, std::uint64_t size) {
  if (!RangeInside(offset, size, source.Size())) throw PayloadError("a range lies outside the package");
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
  source.ReadAt(offset, out);
  return out;
}

}  // namespace zuvo::setup
