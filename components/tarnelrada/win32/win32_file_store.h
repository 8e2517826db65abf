#pragma once
// The files of a transfer: the temporary file and the rename into place.
#include <windows.h>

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
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace tarnelrada
