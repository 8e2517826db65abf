#pragma once
// Portal page addresses. They join by plain concatenation: the base ends with
// "/" and the builders add another, so the results carry "//" after the base;
// the portal serves them as they are.
#include <string>

#include "client/core/settings.h"

namespace zuvo::client::SubMain {

std::u16string GetBaseUrl(const Settings& s = gSettings);
std::u16string GetSiteUrl(const Settings& s = gSettings);
std::u16string GetFlashPageUrl(const Settings& s = gSettings);
std::u16string GetHotPageUrl(const Settings& s = gSettings);
std::u16string GetOnlinePageUrl(const Settings& s = gSettings);
std::u16string GetFeaturePageUrl(const Settings& s = gSettings);
std::u16string GetSearchUrl(const Settings& s = gSettings);  // the caller appends the keyword
std::u16string GetSpaceUrl(const Settings& s = gSettings);   // no channel word
std::u16string GetAdRadaUrl(const Settings& s = gSettings);
std::u16string GetNewsUrl(const Settings& s = gSettings);    // maker's news page

}  // namespace zuvo::client::SubMain
