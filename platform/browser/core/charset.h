#pragma once
// Which character set a page is in, and its decoding to UTF-16.
// Order of evidence: byte-order mark, the charset of the Content-Type reply
// header, a <meta> charset in the first 4 KB, then the bytes themselves
// (valid UTF-8 is taken as UTF-8, anything else as GBK, the portal's legacy
// encoding).
#include <string>
#include <string_view>

namespace zuvo::browser {

enum class Charset { kUnknown, kUtf8, kGbk, kWindows1252, kUtf16Le, kUtf16Be };

Charset CharsetFromLabel(std::string_view label);
// "text/html; charset=gb2312" -> kGbk; kUnknown without a charset parameter.
Charset CharsetFromContentType(std::string_view contentType);
// The charset a <meta> tag in the page's head declares (kUnknown: none).
Charset SniffMetaCharset(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

struct DecodedPage {
  std::u16string text;
  Charset charset = Charset::kUnknown;
};
DecodedPage DecodePage(std::string_view bytes, std::string_view contentType);

// GBK (code page 936) to UTF-16; invalid sequences become U+FFFD.
// Implemented per platform (gbk_decode_win32.cpp / gbk_decode_iconv.cpp).
std::u16string DecodeGbk(std::string_view bytes);

}  // namespace zuvo::browser
