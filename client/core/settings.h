#pragma once
// The client's process-wide settings, written once by the start procedure and
// read-only afterwards, plus the addresses of the portal and the maker's sites.
//
// A portal override (environment variable ZUVO_PORTAL_URL, else the first line
// of "portal.url" beside the program) points the portal base and the maker-site
// addresses at another server, e.g. the local test portal. Under an override the
// maker-site pages live below the base:
//   <base>maker/                  home site (menu "website", About link, update target)
//   <base>maker/help.htm          help page
//   <base>maker/update.html       update page
//   <base>maker/news.html         news page (corner pop-up)
//   <base>maker/recommend.html    recommendation page (second tab)
// Nothing else changes under an override.
#include <optional>
#include <string>
#include <string_view>

#include "zuvo/portal_override.h"

namespace zuvo::client {

struct Settings {
  std::u16string channelCode;    // gChannelCode
  std::u16string channelWord;    // gChannelWord
  bool showSiteLink = false;     // gShowSiteLink
  std::u16string appDir;         // gAppDir: program folder followed by "\"
  std::u16string dataFile;       // gDataFile: catalogue file name, a bare name
  std::u16string baseUrl;        // gBaseUrl: absolute, ends with "/"
  std::u16string appTitle;       // gAppTitle

  // Maker-site addresses (other hosts than the portal unless overridden).
  std::u16string homeSiteUrl;
  std::u16string helpUrl;
  std::u16string updateUrl;
  std::u16string newsUrl;
  std::u16string recommendUrl;

  bool portalOverridden = false;  // true when an override supplied baseUrl
};

using zuvo::kDefaultBaseUrl;
using zuvo::kPortalEnvVariable;
using zuvo::kPortalOverrideFile;
using zuvo::PortalOverride;

// "C:\Games" -> "C:\Games\"; a "\" is always appended (a drive root gives "C:\\").
std::u16string ProgramFolderWithSlash(std::u16string_view programFolder);

// The start procedure's settings steps, in order. programFolder is the folder
// of the program file (as the system reports it, without a final "\" except at
// a drive root); envValue/fileText are the override sources (nullopt = absent).
Settings InitSettings(std::u16string_view programFolder,
                      std::optional<std::u16string_view> envValue = std::nullopt,
                      std::optional<std::u16string_view> fileText = std::nullopt);

// The process-wide instance; the start procedure assigns it once.
extern Settings gSettings;

}  // namespace zuvo::client
