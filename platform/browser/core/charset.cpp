/*
 * Works out which charset a page's bytes are in and decodes them to UTF-16. DecodePage tries each
 * source of evidence in turn and stops at the first that is not kUnknown: a byte-order mark (which
 * is stripped), the Content-Type charset parameter, a <meta> prescan of the first 4096 bytes, and
 * finally a UTF-8 validity test that falls back to GBK. The header path and the meta path both
 * read the value through CharsetFromParameter and CharsetFromLabel. Each charset then goes to its
 * own decoder, and DecodeGbk supplies the GBK one.
 */
#include "platform/browser/core/charset.h"

#include "platform/browser/core/html_tokenizer.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

// Removes blanks and quotes from both ends, and ';' from the end only, so `"gb2312";` becomes
// gb2312.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '"' || s.back() == '\'' || s.back() == ';')) s.remove_suffix(1);
  return s;
}

// The value after "charset=" in a header or meta content text.
Charset CharsetFromParameter(std::string_view text) {
  std::string lower = AsciiLowered(text);
  // Takes the first "charset" anywhere in the lower-cased text and the first '=' after it.
  std::size_t at = lower.find("charset");
  if (at == std::string::npos) return Charset::kUnknown;
  std::size_t eq = lower.find('=', at);
  if (eq == std::string::npos) return Charset::kUnknown;
  std::string_view rest = std::string_view(lower).substr(eq + 1);
  std::size_t end = rest.find_first_of(";, ");
  // Separators right after '=' are skipped one at a time, and the value then runs to the next ';',
  // ',' or blank. Example: "text/html; charset = utf-8" leaves rest " utf-8", whose leading blank
  // is dropped, giving "utf-8".
  while (end == 0 && !rest.empty()) { rest.remove_prefix(1); end = rest.find_first_of(";, "); }
  return CharsetFromLabel(Trim(rest.substr(0, end)));
}

std::u16string DecodeWindows1252(std::string_view bytes) {
  static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::u16string out;
  out.reserve(bytes.size());
  // Bytes below 0x80 and from 0xA0 up keep their value as the code point; only 0x80–0x9F go
  // through the table.
  for (unsigned char c : bytes) out += (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c);
  return out;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  // Each pair of bytes becomes one code unit, and an odd final byte is dropped. Surrogate pairs
  // pass through unchanged because they are already UTF-16 code units.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    out += bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
  }
  return out;
}

}  // namespace

// The label is trimmed and lower-cased before matching, so " UTF-8 " gives kUtf8. A bare "utf-16"
// is read as little-endian.
Charset CharsetFromLabel(std::string_view label) {
  std::string l = AsciiLowered(Trim(label));
  if (l == "utf-8" || l == "utf8") return Charset::kUtf8;
  if (l == "gbk" || l == "gb2312" || l == "gb18030" || l == "x-gbk" || l == "cp936" || l == "euc-cn" ||
      l == "csgb2312" || l == "chinese" || l == "windows-936")
    return Charset::kGbk;
  if (l == "iso-8859-1" || l == "windows-1252" || l == "us-ascii" || l == "latin1" || l == "ascii")
    return Charset::kWindows1252;
  if (l == "utf-16le" || l == "utf-16") return Charset::kUtf16Le;
  if (l == "utf-16be") return Charset::kUtf16Be;
  return Charset::kUnknown;
}

Charset CharsetFromContentType(std::string_view contentType) { return CharsetFromParameter(contentType); }

Charset SniffMetaCharset(std::string_view bytes) {
  // Markup is ASCII-compatible in every charset we read, so the prescan
  // tokenizes the head as Latin-1 and looks at the <meta> tags only.
  std::u16string head = DecodeWindows1252(bytes.substr(0, 4096));
  HtmlTokenizer tokenizer(head);
  Token token;
  // The scan ends at the first <body> start tag or at the end of the 4096-byte head. In each
  // <meta> the charset attribute is tried before content. The first label that is recognised wins,
  // and an unrecognised one lets the scan go on.
  while (tokenizer.Next(token)) {
    if (token.kind == TokenKind::kStartTag && token.name == u"body") break;
    if (token.kind != TokenKind::kStartTag || token.name != u"meta") continue;
    // Points at the value of the first attribute named "charset" (the tokenizer lower-cases
    // attribute names), or is nullptr.
    if (const std::u16string* charset = [&]() -> const std::u16string* {
          for (const auto& a : token.attributes) if (a.name == u"charset") return &a.value;
          return nullptr;
        }()) {
      Charset found = CharsetFromLabel(Utf16ToUtf8(*charset));
      if (found != Charset::kUnknown) return found;
    }
    for (const auto& a : token.attributes) {
      if (a.name != u"content") continue;
      // content="text/html; charset=gbk" is parsed the same way as the reply header.
      Charset found = CharsetFromParameter(Utf16ToUtf8(a.value));
      if (found != Charset::kUnknown) return found;
    }
  }
  return Charset::kUnknown;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    // The lead byte gives the number of continuation bytes: 0xC2–0xDF one, 0xE0–0xEF two,
    // 0xF0–0xF4 three. Lead bytes 0x80–0xC1 and 0xF5 up fail at once.
    int extra = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : -1;
    if (extra < 0) return false;
    for (int k = 1; k <= extra; ++k) {
      // Every continuation byte must have 10 as its top bits. A sequence cut off by the end of
      // input fails, so a lone trailing 0xE4 makes the whole input invalid.
      if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

DecodedPage DecodePage(std::string_view bytes, std::string_view contentType) {
  DecodedPage page;
  // A mark outranks the header. It is removed so it never reaches the decoded text or the meta
  // prescan.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    page.charset = Charset::kUtf8;
  } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
    bytes.remove_prefix(2);
    page.charset = Charset::kUtf16Le;
  } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
    bytes.remove_prefix(2);
    page.charset = Charset::kUtf16Be;
  }
  if (page.charset == Charset::kUnknown) page.charset = CharsetFromContentType(contentType);
  if (page.charset == Charset::kUnknown) page.charset = SniffMetaCharset(bytes);
  // Any input that is not valid UTF-8 is taken as GBK. Empty input counts as valid and so gets
  // kUtf8.
  if (page.charset == Charset::kUnknown) page.charset = IsValidUtf8(bytes) ? Charset::kUtf8 : Charset::kGbk;
  switch (page.charset) {
    case Charset::kUtf8: page.text = Utf8ToUtf16(bytes); break;
    case Charset::kGbk: page.text = DecodeGbk(bytes); break;
    case Charset::kUtf16Le: page.text = DecodeUtf16(bytes, false); break;
    case Charset::kUtf16Be: page.text = DecodeUtf16(bytes, true); break;
    case Charset::kWindows1252:
    // kUnknown cannot remain after the fallback above; decoding it as Windows-1252 only keeps the
    // switch covering every value.
    case Charset::kUnknown: page.text = DecodeWindows1252(bytes); break;
  }
  return page;
}

}  // namespace zuvo::browser
