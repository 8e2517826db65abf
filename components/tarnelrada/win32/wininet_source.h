#pragma once
// The HTTP side of a transfer through WinINet. Cookies are WinINet's, shared
// with every other WinINet user of the process (the browser view included).
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdint>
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
  // The receive time-out of each response's reads. Set on the request
  // itself: Wine takes it from there, not from the session.
  void SetReceiveTimeoutMs(std::uint32_t milliseconds) { receiveTimeoutMs_ = milliseconds; }
  // When the transfer last heard from the server (GetTickCount64): made, an
  // open started or answered, or bytes read. Read from any thread.
  std::uint64_t LastActivityMs() const { return lastActivityMs_.load(); }

 private:
  [[nodiscard]] bool EnsureSession();

  std::mutex mutex_;
  HINTERNET session_ = nullptr;
  HINTERNET request_ = nullptr;
  bool aborted_ = false;
  std::uint32_t receiveTimeoutMs_ = 30000;
  std::atomic<std::uint64_t> lastActivityMs_{GetTickCount64()};
};

}  // namespace tarnelrada
