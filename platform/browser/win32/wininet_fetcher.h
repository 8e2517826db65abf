#pragma once
// Fetches pages and images on worker threads: http(s) through WinINet (one
// process-wide session, so cookies are shared with every other WinINet user
// of the process) and local files. Each result is posted to a window as
// `message` with wParam = request id and lParam = a FetchResult* that the
// receiver adopts (TakeResult).
#include <windows.h>

#include <atomic>
#include <map>
#include <memory>

#include "platform/browser/core/browser_session.h"

namespace zuvo::browser {

class WinInetFetcher : public IFetcher {
 public:
  WinInetFetcher(HWND notifyWindow, UINT message) : window_(notifyWindow), message_(message) {}
  ~WinInetFetcher() override;
  void Start(int requestId, const std::u16string& url) override;
  void Cancel(int requestId) override;
  // True when the id is still wanted (forgets it); false for a cancelled one.
  bool Finish(int requestId);

  static std::unique_ptr<FetchResult> TakeResult(LPARAM lParam) { return std::unique_ptr<FetchResult>(reinterpret_cast<FetchResult*>(lParam)); }

 private:
  HWND window_;
  UINT message_;
  std::map<int, std::shared_ptr<std::atomic<bool>>> cancelFlags_;
};

// Synchronous fetch (used by the worker threads). `cancelled` may be null.
FetchResult FetchNow(const std::u16string& url, const std::atomic<bool>* cancelled);

}  // namespace zuvo::browser
