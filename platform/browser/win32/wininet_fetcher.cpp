#include "platform/browser/win32/wininet_fetcher.h"

#include <wininet.h>

#include <mutex>
#include <thread>

#include "handles.h"
#include "platform/browser/core/url.h"
#include "wide.h"

namespace zuvo::browser {
namespace {

constexpr std::size_t kMaxBody = 64u << 20;  // a page bigger than this is cut off

struct InternetHandleCloser {
  void operator()(HINTERNET h) const { if (h) ::InternetCloseHandle(h); }
};
using UniqueInternet = std::unique_ptr<void, InternetHandleCloser>;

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

FetchResult FetchHttp(const std::u16string& url, const std::atomic<bool>* cancelled) {
  FetchResult result;
  HINTERNET session = SharedSession();
  if (!session) {
    result.statusCode = kErrorCannotConnect;
    return result;
  }
  std::wstring wire = ToWide(EncodeUrlForRequest(url));
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
  UniqueInternet request(::InternetOpenUrlW(session, wire.c_str(), nullptr, 0, flags, 0));
  if (!request) {
    result.statusCode = kErrorCannotConnect;
    return result;
  }
  DWORD status = 0, size = sizeof status, index = 0;
  if (::HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, &index)) {
    result.statusCode = static_cast<int>(status);
  } else {
    result.statusCode = 200;
  }
  result.contentType = QueryString(request.get(), HTTP_QUERY_CONTENT_TYPE);
  wchar_t finalUrl[2048];
  DWORD urlSize = sizeof finalUrl;
  if (::InternetQueryOptionW(request.get(), INTERNET_OPTION_URL, finalUrl, &urlSize)) {
    std::u16string final = FromWide(finalUrl);
    // Keep the caller's spelling unless a redirect really moved the page.
    if (final != EncodeUrlForRequest(url)) result.finalUrl = final;
  }
  char buffer[65536];
  DWORD read = 0;
  for (;;) {
    if (IsCancelled(cancelled)) return result;
    if (!::InternetReadFile(request.get(), buffer, sizeof buffer, &read)) {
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

FetchResult FetchNow(const std::u16string& url, const std::atomic<bool>* cancelled) {
  std::u16string local = LocalPathFromUrl(url);
  if (!local.empty()) return FetchFile(local, cancelled);
  if (IsHttpUrl(url)) return FetchHttp(url, cancelled);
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
  std::thread([=] {
    auto result = std::make_unique<FetchResult>(FetchNow(url, flag.get()));
    if (flag->load()) return;
    if (::PostMessageW(window, message, static_cast<WPARAM>(requestId), reinterpret_cast<LPARAM>(result.get()))) {
      result.release();  // the window adopts it
    }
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
