#pragma once
// A transfer's HTTP calls with a deadline. Under Wine a WinINet open or read
// whose server stops sending never returns: neither the receive time-out nor
// closing the handles ends it. Each call therefore runs on a pool thread
// while the transfer's worker waits for it, for a stop, or for the stall time
// to pass without a byte; then the worker goes on as if the call had failed
// (it removes its file and reports), and the call, if it ever returns, ends
// on its own thread with its own buffer.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "components/tarnelrada/core/rada_transfer.h"
#include "components/tarnelrada/win32/wininet_source.h"

namespace tarnelrada {

class StallGuardedSource final : public IHttpSource {
 public:
  // `stop`: an event set when the transfer is stopped (not owned).
  StallGuardedSource(std::shared_ptr<WinInetSource> inner, std::uint64_t stallMs, HANDLE stop)
      : inner_(std::move(inner)), stallMs_(stallMs), stop_(stop) {}

  HttpOpenResult Open(const std::u16string& url) override;
  HttpReadResult Read(std::uint8_t* buffer, std::size_t size) override;
  void Close() override;
  // A call was given up because nothing arrived for the stall time.
  bool Stalled() const { return stalled_; }

 private:
  struct Call;
  // Runs the call on a pool thread; false when it was given up (stall, stop,
  // or no thread), in which case it may still be running.
  bool Wait(const std::shared_ptr<Call>& call);

  std::shared_ptr<WinInetSource> inner_;
  std::uint64_t stallMs_;
  HANDLE stop_;
  bool stalled_ = false;
  bool abandoned_ = false;  // a call may still be inside the source
  std::unique_ptr<std::uint8_t[]> spare_;  // the last read's block, for the next
  std::size_t spareSize_ = 0;
};

}  // namespace tarnelrada
