#pragma once
// Code page 936 (GBK as Windows defines it, 0x80 = U+20AC) <-> UTF-16.
// The script, the language file and the uninstall log hold GBK text. It is
// decoded once when read and encoded only when written, because GBK bytes
// cannot be split or case-folded safely: many double-byte characters have
// "\" (0x5C) or an ASCII letter as their second byte (乗 = 81 5C).
//
// Natively this is iconv "CP936"; in the win32 tree the system's code page
// 936 converter. Both refuse what they cannot convert: invalid bytes when
// decoding, characters GBK cannot hold when encoding (never a silent "?").
#include <string>
#include <string_view>

#include "setup/script/expected.h"

namespace zuvo::setup::Gbk {

Expected<std::u16string> Decode(std::string_view gbk);

// Decodes as the system does for text it only shows or skips (fields the
// installer never reads, the language file): never fails. A lead byte with
// a trail byte that maps to nothing becomes one U+FFFD; a byte that starts
// no character (0xFF, a lead byte before a non-trail byte or at the end)
// becomes U+FFFD on its own, so line ends, "=" and quotes stay intact.
std::u16string DecodeLenient(std::string_view gbk);
Expected<std::string> Encode(std::u16string_view text);

// True when Encode would succeed.
bool CanEncode(std::u16string_view text);

// The longest prefix of `text` whose GBK form fits in `maxBytes`, cut only at
// a character boundary (for fixed-size fields such as 255-byte short strings).
Expected<std::string> EncodeTruncated(std::u16string_view text, std::size_t maxBytes);

}  // namespace zuvo::setup::Gbk
