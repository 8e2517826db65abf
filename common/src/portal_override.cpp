#include "zuvo/portal_override.h"

#include "zuvo/utf.h"

namespace zuvo {

namespace {

// 0xFEFF (a byte order mark) counts as a blank, so one left at either end of a value is trimmed
// away.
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

}  // namespace

std::optional<std::u16string> PortalOverride(std::optional<std::u16string_view> envValue,
                                             std::optional<std::u16string_view> fileText) {
  if (envValue) {
    if (auto base = UsableBase(*envValue)) return base;
  }
  if (fileText) {
    std::u16string_view text = *fileText;
    if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
    // This is npos when the text has no line break, and substr then takes the whole text as the
    // line.
    const size_t eol = text.find_first_of(u"\r\n");
    if (auto base = UsableBase(text.substr(0, eol))) return base;
  }
  return std::nullopt;
}

}  // namespace zuvo
