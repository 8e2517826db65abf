/*
 * Decodes character references in text and attribute values. DecodeEntities copies the text
 * through and calls TryReference at each '&'. TryReference handles numeric references through
 * AppendCodePoint and named ones through kNamed, and returns 0 to leave the '&' as written. Names
 * not in kNamed are never decoded.
 */
#include "platform/browser/core/html_entities.h"

#include <array>
#include <cstdint>

#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

struct NamedEntity {
  std::u16string_view name;
  char16_t value;
  bool legacy;  // recognised without the closing ";"
};

// The references portal pages actually use; others stay literal.
constexpr NamedEntity kNamed[] = {
    {u"amp", u'&', true},         {u"lt", u'<', true},          {u"gt", u'>', true},
    {u"quot", u'"', true},        {u"apos", u'\'', false},      {u"nbsp", 0x00A0, true},
    {u"copy", 0x00A9, true},      {u"reg", 0x00AE, true},       {u"trade", 0x2122, false},
    {u"middot", 0x00B7, true},    {u"laquo", 0x00AB, true},     {u"raquo", 0x00BB, true},
    {u"hellip", 0x2026, false},   {u"mdash", 0x2014, false},    {u"ndash", 0x2013, false},
    {u"times", 0x00D7, true},     {u"divide", 0x00F7, true},    {u"yen", 0x00A5, true},
    {u"euro", 0x20AC, false},     {u"lsquo", 0x2018, false},    {u"rsquo", 0x2019, false},
    {u"ldquo", 0x201C, false},    {u"rdquo", 0x201D, false},    {u"bull", 0x2022, false},
    {u"deg", 0x00B0, true},       {u"plusmn", 0x00B1, true},    {u"sect", 0x00A7, true},
    {u"para", 0x00B6, true},      {u"cent", 0x00A2, true},      {u"pound", 0x00A3, true},
    {u"larr", 0x2190, false},     {u"rarr", 0x2192, false},     {u"uarr", 0x2191, false},
    {u"darr", 0x2193, false},     {u"emsp", 0x2003, false},     {u"ensp", 0x2002, false},
    {u"thinsp", 0x2009, false},   {u"shy", 0x00AD, true},       {u"hearts", 0x2665, false},
};

// Windows-1252 meanings of the C1 range, as browsers apply to &#128; etc.
constexpr std::array<char16_t, 32> kC1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsAsciiAlnum(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  // Zero, values past 0x10FFFF and surrogate values become U+FFFD, and 0x80–0x9F are remapped
  // through kC1. Values above 0xFFFF become a surrogate pair; for example 0x1F600 gives 0xD83D
  // 0xDE00.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    out += char16_t(0xFFFD);
  } else if (cp >= 0x80 && cp <= 0x9F) {
    out += kC1[cp - 0x80];
  } else if (cp > 0xFFFF) {
    cp -= 0x10000;
    out += char16_t(0xD800 + (cp >> 10));
    out += char16_t(0xDC00 + (cp & 0x3FF));
  } else {
    out += char16_t(cp);
  }
}

// Tries a reference at text[pos] == '&'; returns characters consumed (0: none).
std::size_t TryReference(std::u16string_view text, std::size_t pos, bool inAttribute, std::u16string& out) {
  std::size_t i = pos + 1;
  if (i < text.size() && text[i] == u'#') {
    ++i;
    bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex) ++i;
    std::size_t digitsStart = i;
    std::uint32_t value = 0;
    while (i < text.size()) {
      char16_t c = text[i];
      int digit = hex ? HexDigitValue(c) : (c >= u'0' && c <= u'9') ? c - u'0' : -1;
      if (digit < 0) break;
      // Once value passes 0x10FFFF it stops growing, so a long run of digits cannot overflow; it
      // is still consumed and ends as U+FFFD.
      if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + digit;
      ++i;
    }
    // "&#" or "&#x" with no digits stays literal. The ';' is optional, so "&#20013" decodes as
    // well.
    if (i == digitsStart) return 0;
    if (i < text.size() && text[i] == u';') ++i;
    AppendCodePoint(out, value);
    return i - pos;
  }
  std::size_t nameEnd = i;
  while (nameEnd < text.size() && IsAsciiAlnum(text[nameEnd]) && nameEnd - i < 10) ++nameEnd;
  std::u16string_view name = text.substr(i, nameEnd - i);
  bool hasSemicolon = nameEnd < text.size() && text[nameEnd] == u';';
  for (const auto& entity : kNamed) {
    // An exact name match counts only when ';' follows it, and the ';' is consumed.
    if (hasSemicolon && name == entity.name) {
      out += entity.value;
      return nameEnd + 1 - pos;
    }
  }
  // Legacy form without ";": the longest known prefix of the name.
  for (const auto& entity : kNamed) {
    if (!entity.legacy || name.substr(0, entity.name.size()) != entity.name) continue;
    std::size_t after = i + entity.name.size();
    // Inside an attribute, "&copy=2" or "&copyx" stays literal, while "&copy " still decodes.
    if (inAttribute && after < text.size() && (IsAsciiAlnum(text[after]) || text[after] == u'=')) return 0;
    out += entity.value;
    return after - pos;
  }
  return 0;
}

}  // namespace

std::u16string DecodeEntities(std::u16string_view text, bool inAttribute) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == u'&') {
      if (std::size_t used = TryReference(text, pos, inAttribute, out)) {
        pos += used;
        continue;
      }
    }
    out += text[pos++];
  }
  return out;
}

}  // namespace zuvo::browser
