/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time, and adds ASCII-only case
 * and hex-digit helpers. Decoding checks the lead byte, the continuation bytes, overlong forms,
 * surrogates and the U+10FFFF ceiling, and any failure emits U+FFFD for a single byte. Encoding
 * joins only well-formed surrogate pairs.
 */
#include "zuvo/utf.h"

namespace zuvo {

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    // extra stays -1 for C0, C1, F5 to FF and stray continuation bytes, and each of these becomes
    // one U+FFFD.
    int extra = -1;
    if (c < 0x80) extra = 0;
    else if (c >= 0xC2 && c <= 0xDF) extra = 1;
    else if (c >= 0xE0 && c <= 0xEF) extra = 2;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3;
    if (extra == 0) {
      cp = c;
    } else if (extra > 0 && i + static_cast<size_t>(extra) < s.size()) {
      // 0x3F >> extra keeps the lead byte's payload bits: 5 for two-byte forms, 4 for three-byte
      // forms and 3 for four-byte forms.
      char32_t v = c & (0x3F >> extra);
      bool ok = true;
      for (int k = 1; ok && k <= extra; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        ok = (t & 0xC0) == 0x80;
        v = (v << 6) | (t & 0x3F);
      }
      // Leads C0 and C1 already rule out overlong two-byte forms. E0 80 80 decodes to 0, which is
      // below 0x800, and F4 90 80 80 decodes to 0x110000; both are refused.
      const bool overlong = (extra == 2 && v < 0x800) || (extra == 3 && (v < 0x10000 || v > 0x10FFFF));
      if (ok && !overlong && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
        len = static_cast<size_t>(extra) + 1;
      }
    }
    // For example, U+1F600 minus 0x10000 is 0xF600, which splits into D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    // After a failure len is 1, so the bytes that follow are examined again as the start of new
    // sequences.
    i += len;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  // Three bytes per unit covers the worst case, because a surrogate pair of two units needs only
  // four bytes.
  out.reserve(s.size() * 3);
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // D83D DE00 combines back to 0x1F600 and is written as four bytes; an unpaired surrogate falls
    // through as a single unit.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

std::u16string AsciiLowered(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiLowered(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace zuvo
