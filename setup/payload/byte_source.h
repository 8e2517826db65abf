#pragma once
// Random-access byte sources the payload is read from (a file, a memory span
// such as a locked resource) and sinks decoded data goes to.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace zuvo::setup {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills out from offset; throws PayloadError when the range lies outside
  // the source or the read fails.
  virtual void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// A span owned elsewhere (a test buffer, a locked "MEDIA" resource).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// A file opened for reading with the C library (portable builds and tools;
// Setup itself uses the Win32 file source).
class StdioFileSource final : public ByteSource {
 public:
  // Throws PayloadError when the file cannot be opened.
  explicit StdioFileSource(const std::filesystem::path& path);
  ~StdioFileSource() override;
  StdioFileSource(const StdioFileSource&) = delete;
  StdioFileSource& operator=(const StdioFileSource&) = delete;
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
};

class VectorSink final : public ByteSink {
 public:
  explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
  void Write(std::span<const std::uint8_t> bytes) override { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads [offset, offset + size) of a source, checked in 64-bit.
std::vector<std::uint8_t> ReadRange(ByteSource& source, std::uint64_t offset, std::uint64_t size);

}  // namespace zuvo::setup
