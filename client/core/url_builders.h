#pragma once
// Portal page addresses. They join by plain concatenation: the base ends with
// "/" and the builders add another, so the results carry "//" after the base;
// the portal serves them as they are.
#include <string>
#include <string_view>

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

// Account requests. Every value is sent as UTF-8, each byte outside
// A-Z a-z 0-9 - . _ ~ as "%XX" (so "&", "#", "+" and "=" cannot cut or split
// the query). Values are not trimmed.
std::u16string GetLoginUrl(std::u16string_view user, std::u16string_view password, bool keepLogin,
                           const Settings& s = gSettings);
std::u16string GetRegisterUrl(std::u16string_view user, std::u16string_view password, std::u16string_view email,
                              const Settings& s = gSettings);

}  // namespace zuvo::client::SubMain

namespace zuvo::client {

// One query value, percent-encoded as above (upper-case hex; a blank is "%20").
std::u16string EncodeQueryValue(std::u16string_view value);

}  // namespace zuvo::client::SubMain
