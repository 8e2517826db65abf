#include "client/core/settings.h"

#include "zuvo/utf.h"

namespace zuvo::client {

Settings gSettings;

namespace {

// The maker's own site, another host than the portal.
constexpr std::u16string_view kMakerHome = u"http://www.zuvo.cn/";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xFEFF; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithIgnoreCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreAsciiCase(s.substr(0, prefix.size()), prefix);
}

std::optional<std::u16string> UsableBase(std::u16string_view value) {
  value = Trim(value);
  std::u16string_view rest;
  if (StartsWithIgnoreCase(value, u"http://")) rest = value.substr(7);
  else if (StartsWithIgnoreCase(value, u"https://")) rest = value.substr(8);
  else return std::nullopt;
  if (rest.empty() || rest.front() == u'/') return std::nullopt;  // no host
  for (char16_t c : value)
    if (c < 0x21 || c == 0x7F) return std::nullopt;  // blanks or controls inside
  std::u16string base(value);
  if (base.back() != u'/') base.push_back(u'/');
  return base;
}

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

std::optional<std::u16string> PortalOverride(std::optional<std::u16string_view> envValue,
                                             std::optional<std::u16string_view> fileText) {
  if (envValue) {
    if (auto base = UsableBase(*envValue)) return base;
  }
  if (fileText) {
    std::u16string_view text = *fileText;
    if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
    const size_t eol = text.find_first_of(u"\r\n");
    if (auto base = UsableBase(text.substr(0, eol))) return base;
  }
  return std::nullopt;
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
    SetMakerSites(s, *base + u"maker/");
    s.portalOverridden = true;
  }
  return s;
}

}  // namespace zuvo::client
