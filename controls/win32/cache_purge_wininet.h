#pragma once
// The WinINet URL cache behind the portable purge.
#include "client/core/cache_purge.h"

namespace zuvo::client {

// DeleteCacheEntries on the system's URL cache.
PurgeResult PurgeBrowserCache(const std::string& pattern = "*.*", std::uint32_t keepMask = kKeepCookiesAndHistory);

}  // namespace zuvo::client
