#include "client/core/url_builders.h"

namespace zuvo::client::SubMain {

namespace {
std::u16string ChannelPage(const Settings& s, std::u16string_view path) {
  return s.baseUrl + u"/" + s.channelWord + std::u16string(path);
}
}  // namespace

std::u16string GetBaseUrl(const Settings& s) { return s.baseUrl; }
std::u16string GetSiteUrl(const Settings& s) { return s.baseUrl; }
std::u16string GetFlashPageUrl(const Settings& s) { return ChannelPage(s, u"/html/topleft/0.html"); }
std::u16string GetHotPageUrl(const Settings& s) { return ChannelPage(s, u"/html/hot/rank.htm"); }
std::u16string GetOnlinePageUrl(const Settings& s) { return ChannelPage(s, u"/html/pondrix/index.htm"); }
std::u16string GetFeaturePageUrl(const Settings& s) { return ChannelPage(s, u"/html/left/0/0.html"); }
std::u16string GetSearchUrl(const Settings& s) { return ChannelPage(s, u"/php/search.php?keyword="); }
std::u16string GetSpaceUrl(const Settings& s) { return s.baseUrl + u"/my/space1.php"; }
std::u16string GetAdRadaUrl(const Settings& s) { return ChannelPage(s, u"/html/ad/addown.html"); }
std::u16string GetNewsUrl(const Settings& s) { return s.newsUrl; }

}  // namespace zuvo::client::SubMain
