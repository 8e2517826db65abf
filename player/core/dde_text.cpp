/*
 * Decodes the bytes of a DDE execute request. They are cut at the first NUL and read as UTF-8 when
 * the whole remainder passes the strict check; otherwise they go to the caller's ANSI converter.
 * Empty bytes or an empty converter give empty text.
 */
#include "player/core/dde_text.h"

#include "zuvo/utf.h"

namespace zuvo::player {

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte gives the number of continuation bytes. Lead bytes of 0xF8 and above, and
    // stray continuation bytes (10xxxxxx), are rejected.
    if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; min = 0x10000; }
    else return false;
    // A lead byte whose continuation bytes would run past the end is rejected. For example, E2 82
    // is two bytes short of its third byte.
    if (i + extra >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // min catches overlong forms. C0 80 decodes to 0, which is below 0x80, so it is rejected.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::u16string DecodeDdeCommand(std::string_view bytes, const AnsiDecoder& ansi) {
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  if (bytes.empty()) return {};
  if (IsValidUtf8(bytes)) return Utf8ToUtf16(bytes);
  return ansi ? ansi(bytes) : std::u16string();
}

}  // namespace zuvo::player
