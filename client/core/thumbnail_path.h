#pragma once
// Where a game's thumbnail lies: the program folder's "Jpgs\" + name + ".jpg".
// Game names come from portal pages, so a name that is not a safe file name
// ("..\..\evil", "CON", "a:b") has no thumbnail: the tile is drawn empty
// instead of reading a file outside "Jpgs\" or opening a device.
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::client {

// appDir: the program folder followed by "\" (gSettings.appDir).
[[nodiscard]] std::optional<std::u16string> ThumbnailPath(std::u16string_view appDir, std::u16string_view gameName);

}  // namespace zuvo::client
