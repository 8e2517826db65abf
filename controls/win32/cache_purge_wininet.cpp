/*
 * Implements IUrlCache over WinINet so PurgeBrowserCache can hand it to DeleteCacheEntries. Entry
 * calls go to the library directly; the three group calls are bound by name in the constructor,
 * and FindFirstGroup reports false unless all three were found. Each call clears the thread's last
 * error first and stores it afterwards for LastError, and both find handles are closed on
 * destruction.
 */
#include "controls/win32/cache_purge_wininet.h"

#include <windows.h>
#include <wininet.h>

#include <vector>

namespace ctl {

namespace {
// Group calls are looked up at run time: some WinINet builds lack them.
using FindFirstGroupFn = HANDLE(WINAPI*)(DWORD, DWORD, LPVOID, DWORD, GROUPID*, LPVOID);
using FindNextGroupFn = BOOL(WINAPI*)(HANDLE, GROUPID*, LPVOID);
using DeleteGroupFn = BOOL(WINAPI*)(GROUPID, DWORD, LPVOID);

class WinInetCache final : public IUrlCache {
 public:
  WinInetCache() {
    HMODULE m = ::GetModuleHandleW(L"wininet.dll");
    // Uses the library already in the process when there is one, else loads it.
    if (!m) m = ::LoadLibraryW(L"wininet.dll");
    if (m) {
      findFirstGroup_ = reinterpret_cast<FindFirstGroupFn>(::GetProcAddress(m, "FindFirstUrlCacheGroup"));
      findNextGroup_ = reinterpret_cast<FindNextGroupFn>(::GetProcAddress(m, "FindNextUrlCacheGroup"));
      deleteGroup_ = reinterpret_cast<DeleteGroupFn>(::GetProcAddress(m, "DeleteUrlCacheGroup"));
    }
  }
  ~WinInetCache() override {
    CloseGroupEnumeration();
    CloseEnumeration();
  }
  bool FindFirstGroup() override {
    ::SetLastError(0);
    // Group enumeration starts only when all three entry points exist; otherwise the result is
    // false with a last error of 0.
    if (!findFirstGroup_ || !deleteGroup_ || !findNextGroup_) return false;
    groupFind_ = findFirstGroup_(0, 0, nullptr, 0, &group_, nullptr);
    error_ = ::GetLastError();
    return groupFind_ != nullptr;
  }
  bool FindNextGroup() override {
    ::SetLastError(0);
    const BOOL ok = findNextGroup_(groupFind_, &group_, nullptr);
    error_ = ::GetLastError();
    return ok != FALSE;
  }
  bool DeleteCurrentGroup() override {
    ::SetLastError(0);
    const BOOL ok = deleteGroup_(group_, CACHEGROUP_FLAG_FLUSHURL_ONDELETE, nullptr);
    error_ = ::GetLastError();
    return ok != FALSE;
  }
  void CloseGroupEnumeration() override {
    // Handles are reset after closing, so a second close, as the destructor may make, closes
    // nothing.
    if (groupFind_) ::FindCloseUrlCache(groupFind_);
    groupFind_ = nullptr;
  }
  bool FindFirstEntry(const std::string& pattern, std::uint32_t size, CacheEntry& out, std::uint32_t& needed) override {
    // The buffer is refilled on each call and holds an entry only until the next one, which is why
    // Take copies the fields out.
    buffer_.assign(size, 0);
    auto* info = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer_.data());
    info->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOA);
    DWORD s = size;
    ::SetLastError(0);
    // An empty pattern is passed as null rather than as an empty string.
    HANDLE h = ::FindFirstUrlCacheEntryA(pattern.empty() ? nullptr : pattern.c_str(), info, &s);
    error_ = ::GetLastError();
    // When the buffer is too small the API writes the size it needs into s, and that is handed
    // back through needed.
    needed = s;
    if (!h) return false;
    find_ = h;
    Take(info, out);
    return true;
  }
  bool FindNextEntry(std::uint32_t size, CacheEntry& out, std::uint32_t& needed) override {
    buffer_.assign(size, 0);
    auto* info = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer_.data());
    info->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOA);
    DWORD s = size;
    ::SetLastError(0);
    const BOOL ok = ::FindNextUrlCacheEntryA(find_, info, &s);
    error_ = ::GetLastError();
    needed = s;
    if (!ok) return false;
    Take(info, out);
    return true;
  }
  bool DeleteEntry(const std::string& url) override { return ::DeleteUrlCacheEntryA(url.c_str()) != FALSE; }
  void CloseEnumeration() override {
    if (find_) ::FindCloseUrlCache(find_);
    find_ = nullptr;
  }
  std::uint32_t LastError() override { return error_; }

 private:
  static void Take(const INTERNET_CACHE_ENTRY_INFOA* info, CacheEntry& out) {
    // A null source URL becomes an empty string.
    out.sourceUrl = info->lpszSourceUrlName ? info->lpszSourceUrlName : "";
    out.type = info->CacheEntryType;
  }
  FindFirstGroupFn findFirstGroup_ = nullptr;
  FindNextGroupFn findNextGroup_ = nullptr;
  DeleteGroupFn deleteGroup_ = nullptr;
  HANDLE groupFind_ = nullptr;
  HANDLE find_ = nullptr;
  GROUPID group_ = 0;
  std::vector<char> buffer_;
  DWORD error_ = 0;
};
}  // namespace

PurgeResult PurgeBrowserCache(const std::string& pattern, std::uint32_t keepMask) {
  WinInetCache cache;
  return DeleteCacheEntries(cache, pattern, keepMask);
}

}  // namespace ctl
