#pragma once
// The HTTP side of a transfer through WinINet. Cookies are WinINet's, shared
// with every other WinINet user of the process (the browser view included).
//
// A response whose body is not read to its end is never closed in a way that
// reads the rest: Wine's WinINet, on closing a request (or the session that
// holds it), reads whatever of the declared body keeps arriving, so that a
// 404 declaring 10 GB from a fast server kept the closing thread reading for
// as long as the server sent. Such a response is put aside with its session
// instead (see ParkSession in the source file); a small or finished one is
// closed as usual.
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <mutex>
#include <optional>

#include "components/tarnelrada/core/rada_read_mode.h"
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
  // The receive time-out of each response's reads. Set on the request
  // itself: Wine takes it from there, not from the session.
  void SetReceiveTimeoutMs(std::uint32_t milliseconds) { receiveTimeoutMs_ = milliseconds; }

  // Closing a request reads at most this much of a body left unread.
  static constexpr std::uint64_t kCheapDrainBytes = 64 * 1024;

 private:
  [[nodiscard]] bool EnsureSession();
  // Closes the current request, or puts it aside with its session when
  // closing it could read much of its body.
  void ReleaseRequest();

  // Only the thread making the calls changes the handles; the mutex keeps a
  // late destructor and that thread apart. It is never held during a call.
  std::mutex mutex_;
  HINTERNET session_ = nullptr;
  HINTERNET request_ = nullptr;
  std::optional<std::uint64_t> declared_;  // the current response's Content-Length
  std::uint64_t received_ = 0;             // its body bytes read so far
  bool ended_ = false;                     // its body ended or broke: nothing more to read
  std::uint32_t receiveTimeoutMs_ = 30000;
  ReadModeChooser readMode_;
};

}  // namespace tarnelrada
