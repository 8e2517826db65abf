#pragma once
// The two sources of the portal override as this process sees them.
#include <optional>
#include <string>

namespace zuvo {

// ZUVO_PORTAL_URL, when set.
std::optional<std::u16string> PortalEnvironmentValue();
// The text of "portal.url" in the folder (which ends with "\"), when present.
std::optional<std::u16string> PortalFileText(const std::u16string& folderWithSlash);
// The portal base for a program in that folder: the override, else the
// built-in default.
std::u16string PortalBaseFor(const std::u16string& folderWithSlash);

}  // namespace zuvo
