#pragma once
// One download, from the opened address to the file in place, independent of
// the platform: the HTTP side, the files and the clock come in through small
// interfaces (WinINet and Win32 files in the control, fakes in the tests).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "components/tarnelrada/core/rada_errors.h"
#include "components/tarnelrada/core/rada_progress.h"

namespace tarnelrada {

struct HttpOpenResult {
  bool opened = false;                      // false: no connection or request failed
  int status = 0;                           // HTTP status; 0 for a non-HTTP source
  std::u16string location;                  // Location of a redirect
  std::optional<std::uint64_t> length;      // Content-Length when given
};

struct HttpReadResult {
  bool ok = false;                          // false: the connection broke
  std::size_t count = 0;                    // 0 with ok: end of the body
};

class IHttpSource {
 public:
  virtual ~IHttpSource() = default;
  // Opens one address without following redirects; a previous response is closed first.
  [[nodiscard]] virtual HttpOpenResult Open(const std::u16string& url) = 0;
  [[nodiscard]] virtual HttpReadResult Read(std::uint8_t* buffer, std::size_t size) = 0;
  virtual void Close() = 0;
};

// How many blocks a store may still be writing when Write returns. One is
// enough to overlap the writes with the reads: a deeper queue measured no
// faster with the local portal, and slower with a faster server.
inline constexpr int kWriteBehindBlocks = 1;

class IFileStore {
 public:
  virtual ~IFileStore() = default;
  // Creates (or empties) the file for writing.
  [[nodiscard]] virtual bool Create(const std::u16string& path) = 0;
  // May go on writing after it returns: the caller leaves `data` unchanged
  // until kWriteBehindBlocks more Writes, or Finish, have returned. False
  // when this write or an earlier one failed.
  [[nodiscard]] virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
  // Completes the writes and closes the file; false when any of it failed.
  [[nodiscard]] virtual bool Finish() = 0;
  // Moves `from` to `to`, replacing a file of that name.
  [[nodiscard]] virtual bool Replace(const std::u16string& from, const std::u16string& to) = 0;
  virtual void Remove(const std::u16string& path) = 0;
  // Bytes free for the caller on the drive of `folder`; nullopt when unknown.
  [[nodiscard]] virtual std::optional<std::uint64_t> FreeBytes(const std::u16string& folder) = 0;
};

// Stop requests from another thread. The final rename runs under the same
// lock, so after Cancel() returns the file either is in place already or
// never will be.
class CancelFlag {
 public:
  void Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  bool IsCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
  }
  // Runs commit unless cancelled; nullopt when cancelled.
  std::optional<bool> CommitUnlessCancelled(const std::function<bool()>& commit) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return std::nullopt;
    return commit();
  }

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
};

class ITransferObserver {
 public:
  virtual ~ITransferObserver() = default;
  virtual std::uint64_t NowMs() = 0;
  virtual void OnStateChange(std::int32_t state) = 0;
  virtual void OnProgress(const ProgressSnapshot& progress) = 0;
};

struct TransferRequest {
  std::u16string sourceUrl;
  std::u16string targetFolder;
  std::uint32_t token = 0;                  // makes the temporary name unique
};

struct TransferOutcome {
  TransferFailure failure = TransferFailure::kNone;
  bool cancelled = false;                   // stopped: nothing is reported
  std::uint64_t bytes = 0;                  // bytes written
  int httpStatus = 0;
  std::u16string path;                      // the finished file
};

inline constexpr int kMaxRedirects = 5;

TransferOutcome RunTransfer(const TransferRequest& request, IHttpSource& source, IFileStore& files,
                            CancelFlag& cancel, ITransferObserver& observer);

}  // namespace tarnelrada
