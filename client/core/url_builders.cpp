/*
 * Builds portal addresses from Settings by concatenation. Channel pages are baseUrl, "/",
 * channelWord and a fixed path. Account requests add a path that depends on channelCode, followed
 * by percent-encoded query values.
 */
#include "client/core/url_builders.h"

#include "zuvo/utf.h"

namespace zuvo::client::SubMain {

namespace {
std::u16string ChannelPage(const Settings& s, std::u16string_view path) {
  // For the path "/html/hot/rank.htm" this gives baseUrl + "/" + channelWord +
  // "/html/hot/rank.htm".
  return s.baseUrl + u"/" + s.channelWord + std::u16string(path);
}
}  // namespace

// GetBaseUrl and GetSiteUrl both return baseUrl unchanged.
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

namespace {
// One channel serves its account pages from the site root.
std::u16string AccountPath(const Settings& s, std::u16string_view page) {
  // Channel code "2144" gives "/login.php?username=...", and every other code gives
  // "/my/login.php?username=...".
  return (s.channelCode == u"2144" ? u"/" : u"/my/") + std::u16string(page);
}
}  // namespace

std::u16string GetLoginUrl(std::u16string_view user, std::u16string_view password, bool keepLogin,
                           const Settings& s) {
  // keepLogin is sent as cookiesstate 1 or 0; user and password are encoded separately, so each
  // stays one query value.
  return GetBaseUrl(s) + AccountPath(s, u"login.php?username=") + EncodeQueryValue(user) + u"&password=" +
         EncodeQueryValue(password) + u"&cookiesstate=" + (keepLogin ? u"1" : u"0");
}

std::u16string GetRegisterUrl(std::u16string_view user, std::u16string_view password, std::u16string_view email,
                              const Settings& s) {
  return GetBaseUrl(s) + AccountPath(s, u"register.php?username=") + EncodeQueryValue(user) + u"&password=" +
         EncodeQueryValue(password) + u"&email=" + EncodeQueryValue(email);
}

}  // namespace zuvo::client::SubMain

namespace zuvo::client {

std::u16string EncodeQueryValue(std::u16string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  // Encoding works on UTF-8 bytes, so one non-ASCII character gives several escapes: "é" becomes
  // "%C3%A9".
  for (unsigned char b : Utf16ToUtf8(value)) {
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '.' || b == '_' || b == '~';
    if (plain) {
      out += static_cast<char16_t>(b);
    } else {
      out += u'%';
      // The high nibble comes first, then the low: "&" (0x26) becomes "%26".
      out += static_cast<char16_t>(kHex[b >> 4]);
      out += static_cast<char16_t>(kHex[b & 15]);
    }
  }
  return out;
}

}  // namespace zuvo::client
