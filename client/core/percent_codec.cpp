/*
 * Encodes text into the catalogue's percent form and decodes it back. UrlEncode splits each unit
 * into UTF-8 bytes and writes them through AppendByte. UrlDecode reads escapes with EscapedByte
 * and rebuilds one unit only from a whole group. Otherwise it copies the text unit by unit.
 */
#include "client/core/percent_codec.h"

#include <optional>

#include "zuvo/utf.h"

namespace zuvo::client::UtfToGb {

namespace {

void AppendByte(std::u16string& out, unsigned byte) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out.push_back(u'%');
  // High nibble first: byte 0xE4 gives "%E4".
  out.push_back(kHex[(byte >> 4) & 0xF]);
  out.push_back(kHex[byte & 0xF]);
}

// The byte of an escape "%XX" at position i, if there is one.
std::optional<unsigned> EscapedByte(std::u16string_view s, size_t i) {
  // Checking i + 3 first rejects a '%' among the last two units, so s[i + 1] and s[i + 2] are
  // always in range.
  if (i + 3 > s.size() || s[i] != u'%') return std::nullopt;
  const int hi = HexDigitValue(s[i + 1]);
  const int lo = HexDigitValue(s[i + 2]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return static_cast<unsigned>(hi * 16 + lo);
}

}  // namespace

std::u16string UrlEncode(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t u : text) {
    if (u < 0x80) {
      out.push_back(u);
    } else if (u < 0x800) {
      // Example: U+00E9 gives 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9, so "%C3%A9".
      AppendByte(out, 0xC0 | (u >> 6));
      AppendByte(out, 0x80 | (u & 0x3F));
    } else {
      AppendByte(out, 0xE0 | (u >> 12));
      AppendByte(out, 0x80 | ((u >> 6) & 0x3F));
      AppendByte(out, 0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::u16string UrlDecode(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = EscapedByte(text, i);
    int extra = 0;
    if (lead && *lead >= 0xC0 && *lead <= 0xDF) extra = 1;
    else if (lead && *lead >= 0xE0 && *lead <= 0xEF) extra = 2;
    if (extra > 0) {
      // The lead keeps 5 or 4 payload bits; "%C3%A9" gives 0x03 << 6 | 0x29 = 0xE9.
      unsigned value = *lead & (extra == 1 ? 0x1F : 0x0F);
      bool complete = true;
      for (int k = 1; k <= extra && complete; ++k) {
        const auto next = EscapedByte(text, i + 3 * static_cast<size_t>(k));
        complete = next.has_value();
        if (complete) value = (value << 6) | (*next & 0x3F);  // continuation bits not checked
      }
      if (complete) {
        out.push_back(static_cast<char16_t>(value));
        i += 3 * static_cast<size_t>(extra + 1);
        continue;
      }
    }
    // A plain unit, or a group cut short, is copied one unit at a time, so its hex digits come
    // through as text on the next passes.
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace zuvo::client::UtfToGb
