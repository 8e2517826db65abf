#pragma once
// The portal's base address, shared by every program that shows portal pages:
// the built-in default, or an override (environment variable ZUVO_PORTAL_URL,
// else the first line of "portal.url" beside the program) that points it at
// another server, e.g. the local test portal.
#include <optional>
#include <string>
#include <string_view>

namespace zuvo {

inline constexpr std::u16string_view kDefaultBaseUrl = u"http://www.zuvogame.com/";
inline constexpr std::u16string_view kPortalEnvVariable = u"ZUVO_PORTAL_URL";
inline constexpr std::u16string_view kPortalOverrideFile = u"portal.url";

// The portal override from its two sources: the environment value wins when it
// holds a usable address, else the first line of the file's text. Only an
// absolute http:// or https:// address counts; a missing final "/" is added.
// nullopt = no usable override (the built-in addresses stay).
std::optional<std::u16string> PortalOverride(std::optional<std::u16string_view> envValue,
                                             std::optional<std::u16string_view> fileText);

}  // namespace zuvo
