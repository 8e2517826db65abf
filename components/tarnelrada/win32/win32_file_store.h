#pragma once
// The files of a transfer: the temporary file and the rename into place.
//
// Writes go to disk on a pool thread, in order, while the transfer reads the
// next block: writing a large file into the system's cache costs about a
// third of a fast local download, and this way it overlaps the reads instead
// of adding to them. Up to kWriteBehindBlocks blocks wait for the writer.
#include <windows.h>

#include <array>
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
  std::optional<std::uint64_t> FreeBytes(const std::u16string& folder) override;

 private:
  struct Block {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
  };

  static void CALLBACK WriterMain(PTP_CALLBACK_INSTANCE instance, void* store, PTP_WORK work);
  void WriterLoop();
  // Waits until at most `blocks` blocks wait for the writer; false when a
  // write failed.
  bool WaitForQueueAtMost(std::size_t blocks);

  HANDLE file_ = INVALID_HANDLE_VALUE;
  PTP_WORK writer_ = nullptr;
  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
  // Guarded by lock_: the blocks handed to the writer, oldest first (a ring;
  // the oldest stays queued until it is written), and the writer's state.
  std::array<Block, kWriteBehindBlocks> queue_;
  std::size_t first_ = 0;
  std::size_t queued_ = 0;
  bool failed_ = false;
  bool stop_ = false;
};

}  // namespace tarnelrada
