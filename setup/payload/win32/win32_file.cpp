/*
 * Implements the byte source and sink over Win32 file handles. The source opens the file shared
 * for reading, records its size once and serves random-access reads. It remembers where the file
 * pointer was left, so consecutive reads skip the seek. The sink creates or truncates a file and
 * writes all of its bytes in chunks.
 */
#include "setup/payload/win32/win32_file.h"

#include "setup/payload/payload_error.h"
#include "setup/payload/payload_format.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

Win32FileSource::Win32FileSource(const std::u16string& path) : name_(Utf16ToUtf8(path)) {
  file_.reset(::CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file_) throw PayloadError("cannot open " + name_);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file_.get(), &size)) throw PayloadError("cannot read the size of " + name_);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
}

void Win32FileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  // The range is checked before any I/O, so a read never runs past the size recorded at open.
  if (!RangeInside(offset, out.size(), size_)) throw PayloadError("a read runs past the end of " + name_);
  // For example, ReadAt(0, 16) leaves position_ at 16, so a following ReadAt(16, ...) does no
  // seek.
  if (position_ != offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN)) throw PayloadError("cannot seek in " + name_);
  }
  std::size_t done = 0;
  while (done < out.size()) {
    // Chunks are capped at 1 GiB so each request fits a DWORD.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 30));
    DWORD got = 0;
    // A zero-byte read before done reaches out.size() means the file ended early; failing avoids
    // looping forever.
    if (!::ReadFile(file_.get(), out.data() + done, want, &got, nullptr) || got == 0) {
      // ~0 marks the position as unknown, which forces a seek on the next read.
      position_ = ~0ull;
      throw PayloadError("cannot read " + name_);
    }
    done += got;
  }
  position_ = offset + out.size();
}

Win32FileSink::Win32FileSink(const std::u16string& path) : name_(Utf16ToUtf8(path)) {
  file_.reset(::CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file_) throw PayloadError("cannot create " + name_);
}

void Win32FileSink::Write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD wrote = 0;
    // Treating wrote == 0 as failure keeps the loop from spinning without progress.
    if (!file_ || !::WriteFile(file_.get(), bytes.data() + done, want, &wrote, nullptr) || wrote == 0)
      throw PayloadError("cannot write " + name_);
    done += wrote;
  }
}

bool FileExists(const std::u16string& path) {
  const DWORD attributes = ::GetFileAttributesW(ToWide(path).c_str());
  // A directory counts as not existing.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace zuvo::setup
