/*
 * Checks the start-up settings and the helpers around them. InitSettings builds a Settings value
 * from the install folder and an optional portal base. The SubMain URL builders read fields of
 * that value, PortalOverride picks a base from an environment value or a file's text, and
 * TitleBarStyle sets or clears window style bits. Cases compare exact strings and bit masks, so
 * any change to a joined path, a default or a style rule shows up as a literal mismatch.
 */
#include "client/core/settings.h"

#include <gtest/gtest.h>

#include "client/core/title_bar_style.h"
#include "client/core/url_builders.h"

namespace zuvo::client {
namespace {

// Every builder case runs against this one value, whose base already ends in a slash, so each
// expected string shows exactly how its builder joins its tail onto the base.
Settings LocalPortal() { return InitSettings(u"C:\\Games", u"http://127.0.0.1:8765/", std::nullopt); }

struct BuilderCase {
  const char* name;
  std::u16string (*builder)(const Settings&);
  std::u16string expected;
};

class BuilderTable : public ::testing::TestWithParam<BuilderCase> {};

// The expected strings keep a double slash wherever a builder's tail starts with one, so the
// builders concatenate and never collapse slashes; News is the only case without a doubled slash.
TEST_P(BuilderTable, JoinsPlainly) { EXPECT_EQ(GetParam().builder(LocalPortal()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Portal, BuilderTable,
    ::testing::Values(
        BuilderCase{"Base", &SubMain::GetBaseUrl, u"http://127.0.0.1:8765/"},
        BuilderCase{"Site", &SubMain::GetSiteUrl, u"http://127.0.0.1:8765/"},
        BuilderCase{"Flash", &SubMain::GetFlashPageUrl, u"http://127.0.0.1:8765//tarnel/html/topleft/0.html"},
        BuilderCase{"Hot", &SubMain::GetHotPageUrl, u"http://127.0.0.1:8765//tarnel/html/hot/rank.htm"},
        BuilderCase{"Online", &SubMain::GetOnlinePageUrl, u"http://127.0.0.1:8765//tarnel/html/pondrix/index.htm"},
        BuilderCase{"Feature", &SubMain::GetFeaturePageUrl, u"http://127.0.0.1:8765//tarnel/html/left/0/0.html"},
        BuilderCase{"Search", &SubMain::GetSearchUrl, u"http://127.0.0.1:8765//tarnel/php/search.php?keyword="},
        BuilderCase{"Space", &SubMain::GetSpaceUrl, u"http://127.0.0.1:8765//my/space1.php"},
        BuilderCase{"AdRada", &SubMain::GetAdRadaUrl, u"http://127.0.0.1:8765//tarnel/html/ad/addown.html"},
        BuilderCase{"News", &SubMain::GetNewsUrl, u"http://127.0.0.1:8765/maker/news.html"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no override the base is kDefaultBaseUrl, which ends in a slash, the override flag stays
// false, and the news page sits on a host other than the portal.
TEST(Settings, StartValuesInOrderOfTheStartProcedure) {
  const Settings s = InitSettings(u"C:\\Games");
  EXPECT_EQ(s.channelCode, u"3366");
  EXPECT_EQ(s.channelWord, u"tarnel");
  EXPECT_TRUE(s.showSiteLink);
  EXPECT_EQ(s.appDir, u"C:\\Games\\");
  EXPECT_EQ(s.dataFile, u"npGameData.DLL");
  EXPECT_EQ(s.baseUrl, kDefaultBaseUrl);
  EXPECT_EQ(s.baseUrl.back(), u'/');
  EXPECT_EQ(s.appTitle, u"Zuvo\u76D2\u5B50");
  EXPECT_FALSE(s.portalOverridden);
  // The maker's site is another host than the portal.
  EXPECT_EQ(s.newsUrl.rfind(s.baseUrl, 0), std::u16string::npos);
}

// A backslash is appended even when the folder already ends with one, so the drive root "C:\"
// becomes two trailing backslashes.
TEST(Settings, AppDirAlwaysGetsABackslash) {
  EXPECT_EQ(InitSettings(u"C:\\Games").appDir, u"C:\\Games\\");
  EXPECT_EQ(InitSettings(u"C:\\").appDir, u"C:\\\\");
}

// The base is passed without a trailing slash to show that InitSettings adds one, and that every
// maker page moves under base plus "maker/". Channel, folder, data file, title and site-link flag
// stay as in the plain call.
TEST(Settings, OverrideMovesPortalAndMakerSitesOnly) {
  const Settings plain = InitSettings(u"D:\\Zuvo");
  const Settings s = InitSettings(u"D:\\Zuvo", u"http://127.0.0.1:8765", std::nullopt);
  EXPECT_TRUE(s.portalOverridden);
  EXPECT_EQ(s.baseUrl, u"http://127.0.0.1:8765/");
  EXPECT_EQ(s.homeSiteUrl, u"http://127.0.0.1:8765/maker/");
  EXPECT_EQ(s.helpUrl, u"http://127.0.0.1:8765/maker/help.htm");
  EXPECT_EQ(s.updateUrl, u"http://127.0.0.1:8765/maker/update.html");
  EXPECT_EQ(s.newsUrl, u"http://127.0.0.1:8765/maker/news.html");
  EXPECT_EQ(s.recommendUrl, u"http://127.0.0.1:8765/maker/recommend.html");
  EXPECT_EQ(s.channelCode, plain.channelCode);
  EXPECT_EQ(s.channelWord, plain.channelWord);
  EXPECT_EQ(s.appDir, plain.appDir);
  EXPECT_EQ(s.dataFile, plain.dataFile);
  EXPECT_EQ(s.appTitle, plain.appTitle);
  EXPECT_EQ(s.showSiteLink, plain.showSiteLink);
}

struct OverrideCase {
  const char* name;
  std::optional<std::u16string_view> env;
  std::optional<std::u16string_view> file;
  std::optional<std::u16string> base;
};

class OverrideTable : public ::testing::TestWithParam<OverrideCase> {};

// A usable environment value wins, and an empty or unparsable one falls through to the file. Only
// the file's first line counts, after a byte-order mark and leading blanks are dropped and the
// line end is cut. A missing trailing slash is added. No host, a non-http scheme or an inner blank
// gives no override, and so does an empty first line, whatever follows it.
TEST_P(OverrideTable, PicksTheSource) {
  EXPECT_EQ(PortalOverride(GetParam().env, GetParam().file), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(
    Portal, OverrideTable,
    ::testing::Values(
        OverrideCase{"None", std::nullopt, std::nullopt, std::nullopt},
        OverrideCase{"EnvWins", u"http://a.test/", u"http://b.test/\n", u"http://a.test/"},
        OverrideCase{"FileFirstLine", std::nullopt, u"\uFEFF  http://b.test:81/x/\r\nhttp://c.test/\r\n",
                     u"http://b.test:81/x/"},
        OverrideCase{"EmptyEnvFallsToFile", u"", u"https://b.test", u"https://b.test/"},
        OverrideCase{"BadEnvFallsToFile", u"not a url", u"http://b.test/", u"http://b.test/"},
        OverrideCase{"NoHost", u"http:///x", std::nullopt, std::nullopt},
        OverrideCase{"OtherScheme", u"file://C:/portal/", std::nullopt, std::nullopt},
        OverrideCase{"BlankInside", u"http://a.test/a b/", std::nullopt, std::nullopt},
        OverrideCase{"EmptyFile", std::nullopt, u"\r\nhttp://late.test/", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct StyleCase {
  std::uint32_t style;
  bool show;
  std::uint32_t expected;
};

class TitleBarTable : public ::testing::TestWithParam<StyleCase> {};

// Showing sets caption, system menu, thick frame and both boxes. Hiding clears only caption, thick
// frame and maximise box, so the all-ones case loses exactly 0x00C50000 and zero stays zero.
TEST_P(TitleBarTable, SetsOrClearsTheBits) {
  EXPECT_EQ(TitleBarStyle(GetParam().style, GetParam().show), GetParam().expected);
}

constexpr std::uint32_t kCaption = 0x00C00000, kSysMenu = 0x00080000, kThickFrame = 0x00040000,
                        kMinimizeBox = 0x00020000, kMaximizeBox = 0x00010000, kVisible = 0x10000000;

INSTANTIATE_TEST_SUITE_P(
    ApiBar, TitleBarTable,
    ::testing::Values(StyleCase{kVisible, true, kVisible | kCaption | kSysMenu | kThickFrame | kMinimizeBox | kMaximizeBox},
                      StyleCase{kVisible | kCaption | kSysMenu | kThickFrame | kMinimizeBox | kMaximizeBox, false,
                                kVisible | kSysMenu | kMinimizeBox},
                      StyleCase{0xFFFFFFFFu, false, 0xFFFFFFFFu & ~0x00C50000u},
                      StyleCase{0, false, 0}));

// After a hide and then a show, all five title-bar bits, 0x00CF0000, are set again, and the system
// menu and minimise box survive the hidden state.
TEST(TitleBar, HideThenShowKeepsSystemMenuAndMinimise) {
  const std::uint32_t hidden = TitleBarStyle(kVisible | kSysMenu | kMinimizeBox | kCaption, false);
  EXPECT_EQ(hidden & (kSysMenu | kMinimizeBox), kSysMenu | kMinimizeBox);
  const std::uint32_t shown = TitleBarStyle(hidden, true);
  EXPECT_EQ(shown & (kSysMenu | kMinimizeBox), kSysMenu | kMinimizeBox);
  EXPECT_EQ(shown & 0x00CF0000u, 0x00CF0000u);
}

}  // namespace
}  // namespace zuvo::client
