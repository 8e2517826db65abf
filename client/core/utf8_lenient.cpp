/*
 * Decodes UTF-8 for the SQLite layer. SequenceLength reads each lead byte's length, the
 * continuation bytes' low six bits are folded into a code point, and AppendCodePoint writes that
 * code point as UTF-16.
 */
#include "client/core/utf8_lenient.h"

#include "zuvo/utf.h"

namespace zuvo::client {

namespace {

int SequenceLength(unsigned char lead) {
  // Stray continuation bytes 0x80-0xBF also land here and pass through as one unit each.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return 6;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else if (cp <= 0x10FFFF) {
    cp -= 0x10000;
    // For U+1F600, 0xF600 is left after the subtraction, giving the high unit D83D and the low
    // unit DE00.
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(u'\xFFFD');
  }
}

}  // namespace

std::u16string Utf8BytesToStr(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int len = SequenceLength(lead);
    if (i + static_cast<size_t>(len) > bytes.size()) {
      out.push_back(u'?');
      break;
    }
    if (len == 1) {
      out.push_back(static_cast<char16_t>(lead));
    } else {
      char32_t cp = lead & (0x7F >> len);  // 5, 4, 3, 2 or 1 low bits
      // For E4 B8 AD the lead gives 0x04, then (0x04<<6)|0x38 = 0x138, then (0x138<<6)|0x2D =
      // 0x4E2D.
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      AppendCodePoint(out, cp);
    }
    i += static_cast<size_t>(len);
  }
  return out;
}

std::u16string Utf8PtrToBytes(const char* text) {
  if (text == nullptr) return {};
  return Utf8BytesToStr(std::string_view(text));
}

std::string StrToUtf8(std::u16string_view text) { return Utf16ToUtf8(text); }

}  // namespace zuvo::client
