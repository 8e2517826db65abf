#pragma once
// A transfer's stall guard. Under Wine a WinINet open or read whose server
// stops sending never returns: neither the receive time-out nor closing the
// handles ends it. So the worker makes its calls itself, straight into the
// transfer's buffers, and one watchdog per transfer (a pool thread for the
// transfer's life) gives the transfer up when a call has heard nothing for
// the stall time, or when the transfer is stopped during a call: it removes
// the temporary file and reports; the call, if it ever returns, finds the
// transfer given up and touches nothing more.
//
// The worker holds the guard's lock whenever it is not inside a network call,
// so the watchdog can only take over while the worker waits on the network,
// never in the middle of its work on the files. A read returns with the first
// bytes of a slow body (see WinInetSource::Read), so a call that lasts the
// stall time has heard nothing for that long.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "components/tarnelrada/core/rada_transfer.h"
#include "components/tarnelrada/win32/wininet_source.h"

namespace tarnelrada {

class TransferGuard {
 public:
  explicit TransferGuard(std::uint64_t stallMs) : stallMs_(stallMs) {}
  TransferGuard(const TransferGuard&) = delete;
  TransferGuard& operator=(const TransferGuard&) = delete;

  // A file store that does nothing once the transfer is given up, and lets
  // the watchdog remove the temporary file it made.
  class Files final : public IFileStore {
   public:
    explicit Files(IFileStore& inner) : inner_(inner) {}
    void GiveUp();
    bool Create(const std::u16string& path) override;
    bool Write(const std::uint8_t* data, std::size_t size) override;
    bool Finish() override;
    bool Replace(const std::u16string& from, const std::u16string& to) override;
    void Remove(const std::u16string& path) override;
    std::optional<std::uint64_t> FreeBytes(const std::u16string& folder) override;

   private:
    IFileStore& inner_;
    std::u16string made_;  // the file this transfer made and has not yet put in place or removed
    bool givenUp_ = false;
  };

  // Worker: `held` locks Mutex() and stays locked except during calls.
  std::mutex& Mutex() { return mutex_; }
  void Attach(std::unique_lock<std::mutex>& held, Files& files) {
    held_ = &held;
    files_ = &files;
  }
  // Around each network call; false: given up (or stopped before the call),
  // the call is not made or its result is void.
  [[nodiscard]] bool BeginCall(const CancelFlag& cancel);
  [[nodiscard]] bool EndCall();
  // The worker is done with the transfer (under the lock, before its files
  // go); true when the watchdog gave it up and has reported it.
  bool Finish();

  // Watchdog: milliseconds to wait before the next look; 0 means a call has
  // heard nothing for the stall time.
  std::uint64_t WaitBeforeLook(std::uint64_t nowMs) const;
  // Takes the transfer over when a call is out (stalled or stopped): marks it
  // cancelled, so nothing is put in place, and removes its file. False when
  // no call is out (the worker sees a stop itself) or the worker has finished.
  bool TakeOver(CancelFlag& cancel);

 private:
  std::mutex mutex_;
  std::unique_lock<std::mutex>* held_ = nullptr;
  Files* files_ = nullptr;
  const std::uint64_t stallMs_;
  std::atomic<bool> inCall_{false};
  std::atomic<std::uint64_t> callStartMs_{0};
  bool givenUp_ = false;
  bool finished_ = false;
};

// The transfer's HTTP calls, made by the worker with the guard released.
class GuardedSource final : public IHttpSource {
 public:
  GuardedSource(WinInetSource& inner, TransferGuard& guard, const CancelFlag& cancel)
      : inner_(inner), guard_(guard), cancel_(cancel) {}
  HttpOpenResult Open(const std::u16string& url) override;
  HttpReadResult Read(std::uint8_t* buffer, std::size_t size) override;
  // Made by the worker after its last call has returned; the request of a
  // transfer given up is left to the source's end.
  void Close() override;

 private:
  WinInetSource& inner_;
  TransferGuard& guard_;
  const CancelFlag& cancel_;
  bool givenUp_ = false;
};

}  // namespace tarnelrada
