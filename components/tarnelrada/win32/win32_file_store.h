#pragma once
// The files of a transfer: the temporary file and the rename into place.
//
// Writes go to disk on a thread of the store's own, one at a time, while the
// transfer reads the next block: writing a large file into the system's cache
// costs about a third of a fast local download, and this way it overlaps the
// reads instead of adding to them.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "components/tarnelrada/core/rada_transfer.h"

namespace tarnelrada {

class Win32FileStore final : public IFileStore {
 public:
  Win32FileStore() = default;
  ~Win32FileStore() override;
  Win32FileStore(const Win32FileStore&) = delete;
  Win32FileStore& operator=(const Win32FileStore&) = delete;

  bool Create(const std::u16string& path) override;
  bool Write(const std::uint8_t* data, std::size_t size) override;
  bool Finish() override;
  bool Replace(const std::u16string& from, const std::u16string& to) override;
  void Remove(const std::u16string& path) override;

 private:
  static DWORD WINAPI WriterMain(void* store);
  void WriterLoop();
  // Waits until the writer holds no block; false when a write failed.
  bool WaitIdle();

  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE writer_ = nullptr;
  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
  // Guarded by lock_: the block handed to the writer, and its state.
  const std::uint8_t* pending_ = nullptr;
  std::size_t pendingSize_ = 0;
  bool failed_ = false;
  bool stop_ = false;
};

}  // namespace tarnelrada
