#pragma once
// The HTTP side of a transfer through WinINet. Cookies are WinINet's, shared
// with every other WinINet user of the process (the browser view included).
#include <windows.h>
#include <wininet.h>

#include <mutex>

#include "components/tarnelrada/core/rada_transfer.h"

namespace tarnelrada {

class WinInetSource final : public IHttpSource {
 public:
  WinInetSource() = default;
  ~WinInetSource() override;
  WinInetSource(const WinInetSource&) = delete;
  WinInetSource& operator=(const WinInetSource&) = delete;

  HttpOpenResult Open(const std::u16string& url) override;
  HttpReadResult Read(std::uint8_t* buffer, std::size_t size) override;
  void Close() override;
  // From another thread: closes the session, which makes a blocked open or
  // read return at once. The source is unusable afterwards.
  void Abort();

 private:
  [[nodiscard]] bool EnsureSession();

  std::mutex mutex_;
  HINTERNET session_ = nullptr;
  HINTERNET request_ = nullptr;
  bool aborted_ = false;
};

}  // namespace tarnelrada
