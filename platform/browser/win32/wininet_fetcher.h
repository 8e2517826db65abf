#pragma once
// Fetches pages and images on worker threads: http(s) through WinINet (one
// process-wide session, so cookies are shared with every other WinINet user
// of the process) and local files. Each result is posted to a window as
// `message` with wParam = request id and lParam = a FetchResult* that the
// receiver adopts (TakeResult). An http request that receives nothing for
// the stall time ends as kErrorTimedOut.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "platform/browser/core/browser_session.h"

namespace zuvo::browser {

inline constexpr std::chrono::milliseconds kDefaultStall{30000};

class WinInetFetcher : public IFetcher {
 public:
  WinInetFetcher(HWND notifyWindow, UINT message, std::chrono::milliseconds stall = kDefaultStall)
      : window_(notifyWindow), message_(message), stall_(stall) {}
  ~WinInetFetcher() override;
  void Start(int requestId, const std::u16string& url) override;
  void Cancel(int requestId) override;
  // True when the id is still wanted (forgets it); false for a cancelled one.
  bool Finish(int requestId);

  static std::unique_ptr<FetchResult> TakeResult(LPARAM lParam) { return std::unique_ptr<FetchResult>(reinterpret_cast<FetchResult*>(lParam)); }

 private:
  HWND window_;
  UINT message_;
  std::chrono::milliseconds stall_;
  std::map<int, std::shared_ptr<std::atomic<bool>>> cancelFlags_;
};

// Synchronous fetch (used by the worker threads). `cancelled` may be null.
// An http request that receives nothing for `stall` calls onStall (from
// another thread) at once; the call itself returns kErrorTimedOut once
// WinINet lets go, which under Wine may be much later.
FetchResult FetchNow(const std::u16string& url, const std::atomic<bool>* cancelled,
                     std::chrono::milliseconds stall = kDefaultStall, const std::function<void()>& onStall = {});

}  // namespace zuvo::browser
