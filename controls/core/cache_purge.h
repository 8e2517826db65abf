#pragma once
// The browser-cache purge over an abstract URL cache: every cache group is
// flushed (best effort), then every entry whose type has none of the keep-mask
// bits is deleted. The caller passes "*.*" and 0x300000 (cookies and history kept).
#include <cstdint>
#include <string>

namespace ctl {

inline constexpr std::uint32_t kKeepCookiesAndHistory = 0x300000;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorNoMoreItems = 259;

struct CacheEntry {
  std::string sourceUrl;
  std::uint32_t type = 0;
};

class IUrlCache {
 public:
  virtual ~IUrlCache() = default;
  // Groups: false = none or failed (LastError tells); missing entry points count as none.
  virtual bool FindFirstGroup() = 0;
  virtual bool FindNextGroup() = 0;
  virtual bool DeleteCurrentGroup() = 0;
  // Ends the group search that a successful FindFirstGroup opened.
  virtual void CloseGroupEnumeration() = 0;
  // Entries: pattern empty = every entry. needed receives the size wanted on
  // kErrorInsufficientBuffer; the caller retries with a bigger buffer.
  virtual bool FindFirstEntry(const std::string& pattern, std::uint32_t bufferSize, CacheEntry& out, std::uint32_t& needed) = 0;
  virtual bool FindNextEntry(std::uint32_t bufferSize, CacheEntry& out, std::uint32_t& needed) = 0;
  virtual bool DeleteEntry(const std::string& sourceUrl) = 0;
  virtual void CloseEnumeration() = 0;
  virtual std::uint32_t LastError() = 0;
};

struct PurgeResult {
  int deleted = 0;
  int failed = 0;
  bool stoppedEarly = false;
};

// DeleteCacheEntries. "*.*" and "" mean every entry.
PurgeResult DeleteCacheEntries(IUrlCache& cache, const std::string& pattern, std::uint32_t keepMask);

}  // namespace ctl
