#include "zuvo/safe_file_name.h"

#include <array>
#include <string>

#include "zuvo/utf.h"

namespace zuvo {
namespace {

bool IsDeviceName(std::u16string_view name) {
  // Windows maps these to devices whatever the extension ("nul.jpg" too) and
  // ignores blanks and dots at the end of the base ("con .txt").
  std::u16string stem = AsciiLowered(name.substr(0, name.find(u'.')));
  while (!stem.empty() && (stem.back() == u' ' || stem.back() == u'.')) stem.pop_back();
  static constexpr std::array<std::u16string_view, 6> kPlain = {u"con", u"prn", u"aux", u"nul", u"conin$",
                                                                u"conout$"};
  for (auto d : kPlain)
    if (stem == d) return true;
  if (stem.size() != 4 || !(stem.starts_with(u"com") || stem.starts_with(u"lpt"))) return false;
  // The ports 1 to 9, and 1 to 3 written with superscript digits, which
  // Windows maps to the same devices.
  const char16_t n = stem[3];
  return (n >= u'1' && n <= u'9') || n == u'\u00B9' || n == u'\u00B2' || n == u'\u00B3';
}

}  // namespace

bool IsForbiddenInFileName(char16_t c) {
  return c < 0x20 || c == u'\\' || c == u'/' || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' ||
         c == u'*' || c == u'?';
}

bool IsSafeFileName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxSafeFileNameLength) return false;
  for (char16_t c : name)
    if (IsForbiddenInFileName(c)) return false;
  if (name.back() == u'.' || name.back() == u' ') return false;
  return !IsDeviceName(name);
}

}  // namespace zuvo
