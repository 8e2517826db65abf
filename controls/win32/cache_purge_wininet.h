#pragma once
// The WinINet URL cache behind the portable purge.
#include "controls/core/cache_purge.h"

namespace ctl {

// DeleteCacheEntries on the system's URL cache.
PurgeResult PurgeBrowserCache(const std::string& pattern = "*.*", std::uint32_t keepMask = kKeepCookiesAndHistory);

}  // namespace ctl
