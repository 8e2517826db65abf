#include "components/tarnelrada/win32/wininet_source.h"

#include <deque>
#include <string>

#include "this_module.h"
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

// Content-Length as 64 bits: the 32-bit number query cannot hold a claim of
// 4 GB or more. nullopt when absent or not a plain number.
std::optional<std::uint64_t> QueryLength(HINTERNET request) {
  const std::u16string text = QueryText(request, HTTP_QUERY_CONTENT_LENGTH);
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  return value;
}

// Sessions holding a response whose unread body may be long. Closing them
// would read that body (see the header), so they stay open, each costing a
// connection the server can no longer send on, until the process ends.
// Beyond kMaxParked the oldest is closed on a pool thread, which nobody waits for.
constexpr std::size_t kMaxParked = 32;
std::mutex gParkedMutex;
std::deque<HINTERNET>& Parked() {
  static auto* parked = new std::deque<HINTERNET>;  // never destroyed: the process's end drops them
  return *parked;
}

void CALLBACK CloseParked(PTP_CALLBACK_INSTANCE instance, void* session) {
  CallbackMayRunLong(instance);
  InternetCloseHandle(static_cast<HINTERNET>(session));
  FreeLibraryWhenCallbackReturns(instance, zuvo::ThisModule());
}

void ParkSession(HINTERNET session) {
  HINTERNET oldest = nullptr;
  {
    std::lock_guard lock(gParkedMutex);
    Parked().push_back(session);
    if (Parked().size() <= kMaxParked) return;
    oldest = Parked().front();
    Parked().pop_front();
  }
  HMODULE pin = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&zuvo::ThisModule), &pin);
  if (!TrySubmitThreadpoolCallback(&CloseParked, oldest, nullptr)) {
    if (pin) FreeLibrary(pin);
    std::lock_guard lock(gParkedMutex);
    Parked().push_back(oldest);  // kept rather than closed here
  }
}

}  // namespace

WinInetSource::~WinInetSource() {
  std::lock_guard lock(mutex_);
  ReleaseRequest();
  if (session_) InternetCloseHandle(session_);
  session_ = nullptr;
}

void WinInetSource::ReleaseRequest() {
  if (!request_) return;
  const bool longDrain = !ended_ && (!declared_ || *declared_ > received_ + kCheapDrainBytes);
  // Without a declared length WinINet reads nothing on close; a chunked or
  // unframed body is not drained either.
  if (longDrain && declared_) {
    ParkSession(session_);  // the request goes with it
    session_ = nullptr;
  } else {
    InternetCloseHandle(request_);
  }
  request_ = nullptr;
  declared_.reset();
  received_ = 0;
  ended_ = false;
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
    ReleaseRequest();  // a redirect's reply, or the last transfer's
    if (!EnsureSession()) return {};
    session = session_;
  }
  std::wstring wideUrl = zuvo::ToWide(url);
  HINTERNET request = InternetOpenUrlW(session, wideUrl.c_str(), L"Accept: */*\r\n", static_cast<DWORD>(-1L),
                                       kOpenFlags, 0);
  if (!request) return {};
  std::lock_guard lock(mutex_);
  request_ = request;
  readMode_.Reset();
  declared_ = QueryLength(request);
  // A body that stops coming then ends its read with a failure, and the worker
  // removes its file, even where closing the handles wakes nobody.
  DWORD receive = receiveTimeoutMs_;
  InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof(receive));
  HttpOpenResult result;
  result.opened = true;
  result.status = static_cast<int>(QueryNumber(request, HTTP_QUERY_STATUS_CODE).value_or(0));
  result.length = declared_;
  if (result.status >= 300 && result.status < 400) result.location = QueryText(request, HTTP_QUERY_LOCATION);
  return result;
}

// Whole reads once the body comes fast, reads of what has arrived before
// (see ReadModeChooser).
HttpReadResult WinInetSource::Read(std::uint8_t* buffer, std::size_t size) {
  HINTERNET request;
  bool whole;
  {
    std::lock_guard lock(mutex_);
    if (!request_) return {};
    request = request_;
    whole = readMode_.WholeReads();
  }
  const std::uint64_t start = GetTickCount64();
  DWORD want = static_cast<DWORD>(size);
  bool ok = true;
  if (!whole) {
    DWORD available = 0;
    ok = InternetQueryDataAvailable(request, &available, 0, 0) != FALSE;
    // None available is the end, which the read below confirms.
    if (available > 0 && available < want) want = available;
  }
  DWORD got = 0;
  if (ok) ok = InternetReadFile(request, buffer, want, &got) != FALSE;
  const std::uint64_t now = GetTickCount64();
  std::lock_guard lock(mutex_);
  if (!ok || got == 0) ended_ = true;
  if (!ok) return {};
  received_ += got;
  readMode_.Record(start, now, got);
  return {true, got};
}

void WinInetSource::Close() {
  std::lock_guard lock(mutex_);
  ReleaseRequest();
}

}  // namespace tarnelrada
