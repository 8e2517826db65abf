#include "client/core/game_name_check.h"

#include <string>

#include "zuvo/safe_file_name.h"
#include "zuvo/utf.h"

namespace zuvo::client {
bool IsValidGameName(std::u16string_view name) {
  // The shared file-name rule, and no DEL either: a name is text to show.
  return IsSafeFileName(name) && name.find(u'\x7F') == std::u16string_view::npos;
}

bool IsDirectlyInside(std::u16string_view folder, std::u16string_view path) {
  if (folder.empty() || folder.back() != u'\\' || path.size() <= folder.size()) return false;
  if (AsciiLowered(path.substr(0, folder.size())) != AsciiLowered(folder)) return false;
  const std::u16string_view rest = path.substr(folder.size());
  if (rest.find_first_of(u"\\/:") != std::u16string_view::npos) return false;
  return rest != u"." && rest != u"..";
}

}  // namespace zuvo::client
