#pragma once
// The catalogue's percent codec: every UTF-16 unit from 0x80 up is written as
// its 2- or 3-byte UTF-8 form, each byte "%XX" in upper case; ASCII (including
// "%") is left as it is. Surrogates are units like any other (3 bytes each).
// The decoder turns only 2- and 3-byte groups (lead 0xC0-0xEF) back into a
// unit and copies everything else through, so malformed escapes survive.
#include <string>
#include <string_view>

namespace zuvo::client::UtfToGb {

std::u16string UrlEncode(std::u16string_view text);
std::u16string UrlDecode(std::u16string_view text);

}  // namespace zuvo::client::UtfToGb
