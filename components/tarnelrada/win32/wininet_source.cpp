#include "components/tarnelrada/win32/wininet_source.h"

#include <string>

#include "wide.h"

namespace tarnelrada {
namespace {

constexpr DWORD kConnectTimeoutMs = 15000;
constexpr DWORD kReceiveTimeoutMs = 30000;

// Redirects are followed by the transfer itself, so it can count them.
constexpr DWORD kOpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                             INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT;

std::optional<DWORD> QueryNumber(HINTERNET request, DWORD what) {
  DWORD value = 0, size = sizeof(value), index = 0;
  if (!HttpQueryInfoW(request, what | HTTP_QUERY_FLAG_NUMBER, &value, &size, &index)) return std::nullopt;
  return value;
}

std::u16string QueryText(HINTERNET request, DWORD what) {
  std::wstring buffer(2048, L'\0');
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t)), index = 0;
  if (!HttpQueryInfoW(request, what, buffer.data(), &size, &index)) return {};
  buffer.resize(size / sizeof(wchar_t));
  return zuvo::FromWide(buffer);
}

}  // namespace

WinInetSource::~WinInetSource() {
  std::lock_guard lock(mutex_);
  if (!aborted_) {
    if (request_) InternetCloseHandle(request_);
    if (session_) InternetCloseHandle(session_);
  }
}

bool WinInetSource::EnsureSession() {
  if (session_) return true;
  session_ = InternetOpenW(L"TarnelRada/1.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session_) return false;
  DWORD connect = kConnectTimeoutMs, receive = kReceiveTimeoutMs;
  InternetSetOptionW(session_, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof(connect));
  InternetSetOptionW(session_, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof(receive));
  return true;
}

HttpOpenResult WinInetSource::Open(const std::u16string& url) {
  HINTERNET session;
  {
    std::lock_guard lock(mutex_);
    if (aborted_ || !EnsureSession()) return {};
    if (request_) InternetCloseHandle(request_);
    request_ = nullptr;
    session = session_;
  }
  std::wstring wideUrl = zuvo::ToWide(url);
  lastActivityMs_ = GetTickCount64();
  HINTERNET request = InternetOpenUrlW(session, wideUrl.c_str(), L"Accept: */*\r\n", static_cast<DWORD>(-1L),
                                       kOpenFlags, 0);
  lastActivityMs_ = GetTickCount64();
  std::lock_guard lock(mutex_);
  if (aborted_ || !request) return {};  // an aborted session already took its children along
  request_ = request;
  // A body that stops coming then ends its read with a failure, and the worker
  // removes its file, even where closing the handles wakes nobody.
  DWORD receive = receiveTimeoutMs_;
  InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof(receive));
  HttpOpenResult result;
  result.opened = true;
  result.status = static_cast<int>(QueryNumber(request, HTTP_QUERY_STATUS_CODE).value_or(0));
  if (auto length = QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH)) result.length = *length;
  if (result.status >= 300 && result.status < 400) result.location = QueryText(request, HTTP_QUERY_LOCATION);
  return result;
}

HttpReadResult WinInetSource::Read(std::uint8_t* buffer, std::size_t size) {
  HINTERNET request;
  {
    std::lock_guard lock(mutex_);
    if (aborted_ || !request_) return {};
    request = request_;
  }
  // A blocking read of exactly `size` bytes (or up to the end): the transfer
  // picks the size so that slow connections still report often.
  DWORD got = 0;
  if (!InternetReadFile(request, buffer, static_cast<DWORD>(size), &got)) return {};
  if (got > 0) lastActivityMs_ = GetTickCount64();
  return {true, got};
}

void WinInetSource::Close() {
  std::lock_guard lock(mutex_);
  if (aborted_) return;
  if (request_) InternetCloseHandle(request_);
  request_ = nullptr;
}

void WinInetSource::Abort() {
  std::lock_guard lock(mutex_);
  if (aborted_) return;
  aborted_ = true;
  // Closing the session closes its request too and wakes a blocked call.
  if (session_) InternetCloseHandle(session_);
  session_ = request_ = nullptr;
}

}  // namespace tarnelrada
