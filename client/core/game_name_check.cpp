#include "client/core/game_name_check.h"

#include <string>

#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

bool IsForbiddenUnit(char16_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  return std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

// Windows maps "CON", "con.txt" and "COM1.swf" to devices.
bool IsDeviceName(std::u16string_view name) {
  const std::u16string stem = AsciiLowered(name.substr(0, name.find(u'.')));
  // Windows also ignores trailing blanks before the extension ("CON .swf").
  std::u16string_view s = stem;
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  if (s == u"con" || s == u"prn" || s == u"aux" || s == u"nul") return true;
  if (s.size() == 4 && (s.substr(0, 3) == u"com" || s.substr(0, 3) == u"lpt")) return s[3] >= u'1' && s[3] <= u'9';
  return false;
}

}  // namespace

bool IsValidGameName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxGameNameLength) return false;
  if (name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    if (IsForbiddenUnit(c)) return false;
  }
  if (name.back() == u'.' || name.back() == u' ') return false;
  return !IsDeviceName(name);
}

bool IsDirectlyInside(std::u16string_view folder, std::u16string_view path) {
  if (folder.empty() || folder.back() != u'\\' || path.size() <= folder.size()) return false;
  if (AsciiLowered(path.substr(0, folder.size())) != AsciiLowered(folder)) return false;
  const std::u16string_view rest = path.substr(folder.size());
  if (rest.find_first_of(u"\\/:") != std::u16string_view::npos) return false;
  return rest != u"." && rest != u"..";
}

}  // namespace zuvo::client
