/*
 * Runs two Windows-backed services against the live system. RunRegistry's value is taken through
 * write, read, overwrite and delete. The WinInet cache purge must drop normal entries and leave a
 * cookie entry in place. Two local helpers put entries into the real WinInet cache and probe for
 * them.
 */
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include "controls/win32/cache_purge_wininet.h"
#include "client/win32/services/settings_registry.h"

using namespace zuvo::client;

TEST(RunRegistry, RealRoundTrip) {
  // The process id in the value name keeps concurrent runs apart, so the value starts out absent.
  RunRegistry reg(L"ZuvoTest" + std::to_wstring(GetCurrentProcessId()));
  EXPECT_FALSE(reg.ValueExists());
  ASSERT_TRUE(reg.WriteValue(u"\"C:\\Program Files\\Zuvo\\Zuvo.exe\""));
  EXPECT_TRUE(reg.ValueExists());
  EXPECT_EQ(reg.ReadValue(), L"\"C:\\Program Files\\Zuvo\\Zuvo.exe\"");
  ASSERT_TRUE(reg.WriteValue(u"\"D:\\Zuvo.exe\""));  // foreign data is overwritten
  EXPECT_EQ(reg.ReadValue(), L"\"D:\\Zuvo.exe\"");
  ASSERT_TRUE(reg.DeleteValue());
  EXPECT_FALSE(reg.ValueExists());
  // A second delete of a value that is already gone reports failure.
  EXPECT_FALSE(reg.DeleteValue());
}

namespace {
// Creates a cache file, writes an 8-byte page into it and commits it under the given entry type
// with both times left zero; returns false as soon as a step fails.
bool Commit(const std::string& url, DWORD type) {
  char file[MAX_PATH] = {};
  if (!CreateUrlCacheEntryA(url.c_str(), 0, "htm", file, 0)) return false;
  HANDLE h = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  WriteFile(h, "<p>x</p>", 8, &n, nullptr);
  CloseHandle(h);
  FILETIME zero{};
  return CommitUrlCacheEntryA(url.c_str(), file, zero, zero, type, nullptr, 0, nullptr, nullptr) != FALSE;
}
bool InCache(const std::string& url) {
  DWORD size = 0;
  // With no buffer and a size of 0, an existing entry fails with ERROR_INSUFFICIENT_BUFFER; any
  // other error, such as not found, reads as absent.
  GetUrlCacheEntryInfoA(url.c_str(), nullptr, &size);
  return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}
}  // namespace

TEST(CachePurgeWinInet, NormalEntriesGoCookiesStay) {
  const std::string a = "http://127.0.0.1:9/zuvo-purge-a.htm", b = "http://127.0.0.1:9/zuvo-purge-b.htm";
  const std::string cookie = "Cookie:user@127.0.0.1/zuvo-purge";
  ASSERT_TRUE(Commit(a, NORMAL_CACHE_ENTRY));
  ASSERT_TRUE(Commit(b, NORMAL_CACHE_ENTRY));
  ASSERT_TRUE(Commit(cookie, COOKIE_CACHE_ENTRY));
  ASSERT_TRUE(InCache(a));
  // Other entries of the machine's cache may match "*.*" as well, so only a lower bound of the two
  // normal entries is checked.
  const ctl::PurgeResult r = ctl::PurgeBrowserCache("*.*", ctl::kKeepCookiesAndHistory);
  EXPECT_GE(r.deleted, 2);
  EXPECT_FALSE(InCache(a));
  EXPECT_FALSE(InCache(b));
  EXPECT_TRUE(InCache(cookie));
}
