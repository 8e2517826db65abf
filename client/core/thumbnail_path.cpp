/*
 * Builds a thumbnail path under appDir's "Jpgs\" folder, or nothing when the game name fails
 * IsSafeFileName.
 */
#include "client/core/thumbnail_path.h"

#include "zuvo/safe_file_name.h"

namespace zuvo::client {

std::optional<std::u16string> ThumbnailPath(std::u16string_view appDir, std::u16string_view gameName) {
  if (!IsSafeFileName(gameName)) return std::nullopt;
  std::u16string path(appDir);
  path += u"Jpgs\\";
  path += gameName;
  path += u".jpg";
  return path;
}

}  // namespace zuvo::client
