#pragma once
// Files through the wide Win32 calls: a shared-read source and a sink.
#include <windows.h>

#include <string>

#include "handles.h"
#include "setup/payload/byte_source.h"

namespace zuvo::setup {

class Win32FileSource final : public ByteSource {
 public:
  // Throws PayloadError when the file cannot be opened.
  explicit Win32FileSource(const std::u16string& path);
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  UniqueKernelHandle file_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::string name_;
};

// Creates (or overwrites) a file; Write throws PayloadError on failure.
class Win32FileSink final : public ByteSink {
 public:
  explicit Win32FileSink(const std::u16string& path);
  void Write(std::span<const std::uint8_t> bytes) override;
  void Close() { file_.reset(); }

 private:
  UniqueKernelHandle file_;
  std::string name_;
};

bool FileExists(const std::u16string& path);

}  // namespace zuvo::setup
