/*
 * Builds the start settings. Fixed defaults come first, then the maker-site addresses under the
 * default home. When PortalOverride returns a base, the base and every maker address are replaced
 * by addresses below it.
 */
#include "client/core/settings.h"

#include "zuvo/utf.h"

namespace zuvo::client {

Settings gSettings;

namespace {

// The maker's own site, another host than the portal.
constexpr std::u16string_view kMakerHome = u"http://www.zuvo.cn/";

void SetMakerSites(Settings& s, std::u16string_view home) {
  const std::u16string h(home);
  s.homeSiteUrl = h;
  s.helpUrl = h + u"help.htm";
  s.updateUrl = h + u"update.html";
  s.newsUrl = h + u"news.html";
  s.recommendUrl = h + u"recommend.html";
}

}  // namespace

std::u16string ProgramFolderWithSlash(std::u16string_view programFolder) {
  std::u16string dir(programFolder);
  dir.push_back(u'\\');
  return dir;
}

Settings InitSettings(std::u16string_view programFolder, std::optional<std::u16string_view> envValue,
                      std::optional<std::u16string_view> fileText) {
  Settings s;
  s.channelCode = u"3366";
  s.channelWord = u"tarnel";
  s.showSiteLink = true;
  s.appDir = ProgramFolderWithSlash(programFolder);
  s.dataFile = u"npGameData.DLL";
  s.baseUrl = std::u16string(kDefaultBaseUrl);
  s.appTitle = u"Zuvo\u76D2\u5B50";  // "Zuvo盒子"
  SetMakerSites(s, kMakerHome);
  if (auto base = PortalOverride(envValue, fileText)) {
    s.baseUrl = *base;
    // Calling SetMakerSites again rebuilds all five maker addresses below the base, replacing the
    // defaults set above.
    SetMakerSites(s, *base + u"maker/");
    s.portalOverridden = true;
  }
  return s;
}

}  // namespace zuvo::client
