#include "platform/browser/win32/wininet_fetcher.h"

#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

#include "handles.h"
#include "platform/browser/core/cookie_expiry.h"
#include "platform/browser/core/url.h"
#include "wide.h"

namespace zuvo::browser {
namespace {

constexpr std::size_t kMaxBody = 64u << 20;  // a page bigger than this is cut off

// One session for the whole process, never closed.
HINTERNET SharedSession() {
  static HINTERNET session = [] {
    HINTERNET h = ::InternetOpenW(L"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Zuvo)",
                                  INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (h) {
      DWORD connectMs = 15000, receiveMs = 30000;
      ::InternetSetOptionW(h, INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
      ::InternetSetOptionW(h, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
    }
    return h;
  }();
  return session;
}

bool IsCancelled(const std::atomic<bool>* cancelled) { return cancelled && cancelled->load(); }

// WinINet's own connect and receive time-outs do not end a request whose
// server accepts and then never answers (seen under Wine), so each request
// has a deadline of its own: when no byte arrived for the stall time, this
// watchdog reports the stall (onStall) and closes the request's handles.
// Under Wine closing them does not wake the blocked WinINet call, so the
// report must not wait for that call to return.
class StallWatchdog {
 public:
  StallWatchdog(HINTERNET request, HINTERNET connection, std::chrono::milliseconds stall,
                const std::function<void()>& onStall)
      : request_(request), connection_(connection), stall_(stall), onStall_(onStall), deadline_(Clock::now() + stall) {
    thread_ = std::thread([this] { Run(); });
  }
  ~StallWatchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
      CloseHandlesLocked();
    }
    wake_.notify_all();
    thread_.join();
  }
  StallWatchdog(const StallWatchdog&) = delete;
  StallWatchdog& operator=(const StallWatchdog&) = delete;

  // A WinINet call returned: false when the watchdog had already closed the
  // handles (the request timed out); otherwise the deadline starts anew, so
  // the handles stay valid for the next call.
  [[nodiscard]] bool Alive() {
    std::lock_guard lock(mutex_);
    if (fired_) return false;
    deadline_ = Clock::now() + stall_;
    wake_.notify_all();
    return true;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void Run() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      const Clock::time_point deadline = deadline_;
      if (wake_.wait_until(lock, deadline, [&] { return done_ || deadline_ != deadline; })) continue;
      fired_ = true;
      if (onStall_) onStall_();
      CloseHandlesLocked();
      return;
    }
  }

  void CloseHandlesLocked() {
    if (request_) ::InternetCloseHandle(request_);
    if (connection_) ::InternetCloseHandle(connection_);
    request_ = connection_ = nullptr;
  }

  HINTERNET request_;
  HINTERNET connection_;
  const std::chrono::milliseconds stall_;
  const std::function<void()> onStall_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Clock::time_point deadline_;
  bool fired_ = false;
  bool done_ = false;
  std::thread thread_;
};

struct UrlParts {
  std::wstring host, pathAndQuery;
  INTERNET_PORT port = 0;
  bool secure = false;
};

bool SplitUrl(const std::wstring& wire, UrlParts& parts) {
  URL_COMPONENTSW c{};
  c.dwStructSize = sizeof c;
  c.dwHostNameLength = c.dwUrlPathLength = c.dwExtraInfoLength = 1;  // ask for pointers into `wire`
  if (!::InternetCrackUrlW(wire.c_str(), static_cast<DWORD>(wire.size()), 0, &c) || !c.lpszHostName) return false;
  parts.host.assign(c.lpszHostName, c.dwHostNameLength);
  if (c.lpszUrlPath) parts.pathAndQuery.assign(c.lpszUrlPath, c.dwUrlPathLength);
  if (c.lpszExtraInfo) parts.pathAndQuery.append(c.lpszExtraInfo, c.dwExtraInfoLength);
  parts.pathAndQuery = parts.pathAndQuery.substr(0, parts.pathAndQuery.find(L'#'));
  if (parts.pathAndQuery.empty()) parts.pathAndQuery = L"/";
  parts.port = c.nPort;
  parts.secure = c.nScheme == INTERNET_SCHEME_HTTPS;
  return true;
}

FetchResult FetchFile(const std::u16string& path, const std::atomic<bool>* cancelled) {
  FetchResult result;
  UniqueKernelHandle file(::CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    result.statusCode = kErrorResourceNotFound;
    return result;
  }
  char buffer[65536];
  DWORD read = 0;
  while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    if (IsCancelled(cancelled)) return result;
    result.body.append(buffer, read);
    if (result.body.size() >= kMaxBody) break;
  }
  result.ok = true;
  result.statusCode = 200;
  return result;
}

std::string QueryString(HINTERNET request, DWORD info) {
  wchar_t buffer[512];
  DWORD size = sizeof buffer;
  DWORD index = 0;
  if (!::HttpQueryInfoW(request, info, buffer, &size, &index)) return {};
  std::string out;
  for (DWORD i = 0; i < size / sizeof(wchar_t); ++i) out += static_cast<char>(buffer[i] < 0x80 ? buffer[i] : '?');
  return out;
}

// Cookies given a lifetime by Max-Age alone are set again with the matching
// expiry date, which WinINet keeps across runs (it ignores Max-Age).
void KeepMaxAgeCookies(HINTERNET request, const std::wstring& url) {
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  for (DWORD index = 0;;) {
    wchar_t buffer[4096];
    DWORD size = sizeof buffer;
    const DWORD at = index;
    if (!::HttpQueryInfoW(request, HTTP_QUERY_SET_COOKIE, buffer, &size, &index)) break;
    // Header values are ASCII; anything else is left to WinINet as it came.
    std::string header;
    bool ascii = true;
    for (DWORD i = 0; i < size / sizeof(wchar_t); ++i) {
      ascii = ascii && buffer[i] < 0x80;
      header += static_cast<char>(buffer[i]);
    }
    if (ascii) {
      if (const auto kept = CookieWithExpiry(header, now)) {
        const std::wstring wide(kept->begin(), kept->end());
        ::InternetSetCookieW(url.c_str(), nullptr, wide.c_str());
      }
    }
    if (index == at) break;  // no next header
  }
}

FetchResult FetchHttp(const std::u16string& url, const std::atomic<bool>* cancelled, std::chrono::milliseconds stall,
                      const std::function<void()>& onStall) {
  FetchResult result;
  result.statusCode = kErrorCannotConnect;
  HINTERNET session = SharedSession();
  UrlParts parts;
  const std::u16string wire = EncodeUrlForRequest(url);
  if (!session || !SplitUrl(ToWide(wire), parts)) return result;
  // Connection and request handles are made before anything goes on the wire,
  // so the watchdog holds them while the request is sent and read.
  HINTERNET connection =
      ::InternetConnectW(session, parts.host.c_str(), parts.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (!connection) return result;
  static const wchar_t* kAcceptTypes[] = {L"*/*", nullptr};
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                (parts.secure ? INTERNET_FLAG_SECURE : 0);
  HINTERNET request =
      ::HttpOpenRequestW(connection, L"GET", parts.pathAndQuery.c_str(), nullptr, nullptr, kAcceptTypes, flags, 0);
  StallWatchdog watchdog(request, connection, stall, onStall);
  if (!request) return result;
  const BOOL sent = ::HttpSendRequestW(request, nullptr, 0, nullptr, 0);
  if (!watchdog.Alive()) {
    result.statusCode = kErrorTimedOut;
    return result;
  }
  if (!sent) return result;
  KeepMaxAgeCookies(request, ToWide(wire));
  DWORD status = 0, size = sizeof status, index = 0;
  if (::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, &index)) {
    result.statusCode = static_cast<int>(status);
  } else {
    result.statusCode = 200;
  }
  result.contentType = QueryString(request, HTTP_QUERY_CONTENT_TYPE);
  wchar_t finalUrl[2048];
  DWORD urlSize = sizeof finalUrl;
  if (::InternetQueryOptionW(request, INTERNET_OPTION_URL, finalUrl, &urlSize)) {
    std::u16string final = FromWide(finalUrl);
    // Keep the caller's spelling unless a redirect really moved the page.
    if (final != wire) result.finalUrl = final;
  }
  char buffer[65536];
  for (;;) {
    if (IsCancelled(cancelled)) return result;
    DWORD read = 0;
    const BOOL got = ::InternetReadFile(request, buffer, sizeof buffer, &read);
    if (!watchdog.Alive()) {
      result.statusCode = kErrorTimedOut;  // the reply stalled half-way
      return result;
    }
    if (!got) {
      result.statusCode = kErrorCannotConnect;  // connection cut mid-reply
      return result;
    }
    if (read == 0) break;
    result.body.append(buffer, read);
    if (result.body.size() >= kMaxBody) break;
  }
  result.ok = true;
  return result;
}

}  // namespace

FetchResult FetchNow(const std::u16string& url, const std::atomic<bool>* cancelled, std::chrono::milliseconds stall,
                     const std::function<void()>& onStall) {
  std::u16string local = LocalPathFromUrl(url);
  if (!local.empty()) return FetchFile(local, cancelled);
  if (IsHttpUrl(url)) return FetchHttp(url, cancelled, stall, onStall);
  FetchResult unsupported;
  unsupported.statusCode = kErrorResourceNotFound;
  return unsupported;
}

WinInetFetcher::~WinInetFetcher() {
  for (auto& [id, flag] : cancelFlags_) flag->store(true);
}

void WinInetFetcher::Start(int requestId, const std::u16string& url) {
  auto flag = std::make_shared<std::atomic<bool>>(false);
  cancelFlags_[requestId] = flag;
  HWND window = window_;
  UINT message = message_;
  const std::chrono::milliseconds stall = stall_;
  // The result goes out once: from the worker when the fetch ends, or from
  // the stall watchdog while the worker may still be stuck inside WinINet.
  auto delivered = std::make_shared<std::atomic<bool>>(false);
  auto deliver = [=](std::unique_ptr<FetchResult> result) {
    if (flag->load() || delivered->exchange(true)) return;
    if (::PostMessageW(window, message, static_cast<WPARAM>(requestId), reinterpret_cast<LPARAM>(result.get()))) {
      result.release();  // the window adopts it
    }
  };
  std::thread([=] {
    auto onStall = [&deliver] {
      auto timedOut = std::make_unique<FetchResult>();
      timedOut->statusCode = kErrorTimedOut;
      deliver(std::move(timedOut));
    };
    deliver(std::make_unique<FetchResult>(FetchNow(url, flag.get(), stall, onStall)));
  }).detach();
}

void WinInetFetcher::Cancel(int requestId) {
  auto it = cancelFlags_.find(requestId);
  if (it == cancelFlags_.end()) return;
  it->second->store(true);
  cancelFlags_.erase(it);
}

bool WinInetFetcher::Finish(int requestId) { return cancelFlags_.erase(requestId) > 0; }

}  // namespace zuvo::browser
