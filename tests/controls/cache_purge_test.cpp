/*
 * Tests DeleteCacheEntries against FakeCache, which acts like a URL cache enumerated with first
 * and next calls. A call fails with a last-error code at the end of the list, when no group
 * exists, or when the buffer is too small, and then reports the size needed. The purge first
 * deletes groups, then goes through entries with the pattern and deletes each one whose flags the
 * keep mask does not cover. The result counts deletions and failures and says whether the walk
 * stopped early.
 */
#include "controls/core/cache_purge.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ctl;

namespace {
struct FakeCache : IUrlCache {
  std::vector<CacheEntry> entries;
  // An entry listed here needs this many bytes; Fill refuses a smaller buffer without advancing
  // pos, so a retry returns the same entry.
  std::map<std::string, std::uint32_t> sizes;  // entries needing more than the buffer
  std::set<std::string> undeletable;
  std::vector<std::string> deleted;
  int groups = 0;
  int groupSearchesOpen = 0;
  // The error FindFirstGroup leaves when there are no groups.
  std::uint32_t groupFirstError = kErrorFileNotFound;
  bool groupFirstFails = true;
  std::uint32_t err = 0;
  size_t pos = 0;
  std::string patternSeen = "?";

  bool FindFirstGroup() override {
    err = 0;
    if (groups == 0) { err = groupFirstError; return false; }
    ++groupSearchesOpen;
    return true;
  }
  bool FindNextGroup() override {
    // groups counts down, so 2 gives the first group plus one more, and two group deletions.
    if (--groups <= 0) { err = kErrorFileNotFound; return false; }
    return true;
  }
  bool DeleteCurrentGroup() override { deleted.push_back("group"); return true; }
  // The test checks this decrement balances the increment made when a group search opens.
  void CloseGroupEnumeration() override { --groupSearchesOpen; }
  bool Fill(std::uint32_t size, CacheEntry& out, std::uint32_t& needed) {
    // The end of the list is reported as no more items.
    if (pos >= entries.size()) { err = kErrorNoMoreItems; return false; }
    auto it = sizes.find(entries[pos].sourceUrl);
    if (it != sizes.end() && it->second > size) { needed = it->second; err = kErrorInsufficientBuffer; return false; }
    out = entries[pos++];
    return true;
  }
  bool FindFirstEntry(const std::string& pattern, std::uint32_t size, CacheEntry& out, std::uint32_t& needed) override {
    patternSeen = pattern;
    pos = 0;
    return Fill(size, out, needed);
  }
  bool FindNextEntry(std::uint32_t size, CacheEntry& out, std::uint32_t& needed) override { return Fill(size, out, needed); }
  bool DeleteEntry(const std::string& url) override {
    if (undeletable.count(url)) return false;
    deleted.push_back(url);
    return true;
  }
  void CloseEnumeration() override {}
  std::uint32_t LastError() override { return err; }
};
// The keep mask spares an entry with the cookie or history bit: in the third case "h" (history
// plus normal) is kept and "b" (normal plus 0x4) is deleted.
constexpr std::uint32_t kCookie = 0x100000, kHistory = 0x200000, kNormal = 1;
}  // namespace

TEST(CachePurge, EmptyCache) {
  FakeCache c;
  auto r = DeleteCacheEntries(c, "*.*", kKeepCookiesAndHistory);
  EXPECT_EQ(r.deleted, 0);
  EXPECT_FALSE(r.stoppedEarly);
  EXPECT_EQ(c.patternSeen, "");  // "*.*" means every entry
}

TEST(CachePurge, KeepMaskTable) {
  struct Case { std::vector<CacheEntry> entries; std::uint32_t mask; std::vector<std::string> want; };
  const Case cases[] = {
      {{{"c", kCookie}, {"h", kHistory}}, kKeepCookiesAndHistory, {}},
      {{{"c", kCookie}, {"h", kHistory}, {"n", kNormal}}, 0, {"c", "h", "n"}},
      {{{"a", kNormal}, {"c", kCookie}, {"b", kNormal | 0x4}, {"h", kHistory | kNormal}}, kKeepCookiesAndHistory, {"a", "b"}},
  };
  for (const auto& k : cases) {
    FakeCache c;
    c.entries = k.entries;
    DeleteCacheEntries(c, "*.*", k.mask);
    EXPECT_EQ(c.deleted, k.want);
  }
}

TEST(CachePurge, FailedDeleteDoesNotStopOthers) {
  FakeCache c;
  c.entries = {{"a", kNormal}, {"b", kNormal}, {"c", kNormal}};
  c.undeletable = {"b"};
  auto r = DeleteCacheEntries(c, "*.*", kKeepCookiesAndHistory);
  EXPECT_EQ(c.deleted, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(r.failed, 1);
}

TEST(CachePurge, GroupPhaseNeverSkipsEntries) {
  // Whatever error the first group call leaves (not found, zero or 5), the entry phase must still
  // run.
  for (std::uint32_t groupErr : {kErrorFileNotFound, 0u, 5u}) {
    FakeCache c;
    c.groupFirstError = groupErr;
    c.entries = {{"a", kNormal}};
    DeleteCacheEntries(c, "*.*", kKeepCookiesAndHistory);
    EXPECT_EQ(c.deleted, std::vector<std::string>{"a"}) << groupErr;
  }
  FakeCache c;
  c.groups = 2;
  c.entries = {{"a", kNormal}};
  DeleteCacheEntries(c, "*.*", kKeepCookiesAndHistory);
  EXPECT_EQ(c.deleted, (std::vector<std::string>{"group", "group", "a"}));
  EXPECT_EQ(c.groupSearchesOpen, 0) << "the group search handle is closed";
}

TEST(CachePurge, LargeEntryGrowsBuffer) {
  FakeCache c;
  c.entries = {{"a", kNormal}, {"big", kNormal}, {"z", kNormal}};
  // Fill refuses "big" with any buffer under 5000 bytes. The expected result shows the purge
  // retries that same entry with a larger buffer, deletes it, and goes on to "z" without stopping
  // early.
  c.sizes["big"] = 5000;
  auto r = DeleteCacheEntries(c, "*.*", kKeepCookiesAndHistory);
  EXPECT_EQ(c.deleted, (std::vector<std::string>{"a", "big", "z"}));
  EXPECT_FALSE(r.stoppedEarly);
}
