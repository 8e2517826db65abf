/*
 * Tests the UTF-16 and UTF-8 converters, replacement of ill-formed bytes by U+FFFD, and the
 * ASCII-only helpers for case folding and hex digits.
 */
#include <gtest/gtest.h>

#include "zuvo/utf.h"

using zuvo::Utf16ToUtf8;
using zuvo::Utf8ToUtf16;

TEST(Utf, RoundTripsChineseAndAstral) {
  const std::u16string text = u"Zuvo盒子 \U0001F600";
  // U+1F600 is a surrogate pair in UTF-16 and four bytes in UTF-8, so this checks the astral path
  // both ways.
  EXPECT_EQ(Utf16ToUtf8(text), "Zuvo\xE7\x9B\x92\xE5\xAD\x90 \xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

TEST(Utf, BadBytesBecomeReplacementCharacters) {
  struct Case { std::string in; std::u16string out; };
  // Each case fixes how many U+FFFD units come out; here every bad byte becomes one of them.
  const Case cases[] = {
      {"a\xE4\xB8", u"a\uFFFD\uFFFD"},        // sequence cut by the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong slash
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(Utf, AsciiCaseFoldLeavesOtherScriptsAlone) {
  EXPECT_TRUE(zuvo::EqualsIgnoreAsciiCase(u"Game", u"gAME"));
  // É and é differ only outside ASCII, so they must not compare equal.
  EXPECT_FALSE(zuvo::EqualsIgnoreAsciiCase(u"\u00C9", u"\u00E9"));
  EXPECT_FALSE(zuvo::EqualsIgnoreAsciiCase(u"ab", u"abc"));
}

TEST(Utf, AsciiLoweredFoldsOnlyAsciiLetters) {
  EXPECT_EQ(zuvo::AsciiLowered(u"Text/HTML \u00C9\u4E2D@[Z]"), u"text/html \u00C9\u4E2D@[z]");
  EXPECT_EQ(zuvo::AsciiLowered(std::string_view("Charset=UTF-8 \xC3\x89@[Z]")), "charset=utf-8 \xC3\x89@[z]");
}

TEST(Utf, HexDigitValueTakesBothCasesAndRejectsTheRest) {
  // The characters just outside each digit or letter range, and the full-width zero, must all give
  // -1.
  const struct { char16_t unit; int value; } kCases[] = {
      {u'0', 0}, {u'9', 9}, {u'a', 10}, {u'f', 15}, {u'A', 10}, {u'F', 15},
      {u'g', -1}, {u'G', -1}, {u'/', -1}, {u':', -1}, {u'@', -1}, {u'`', -1}, {u'\uFF10', -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(zuvo::HexDigitValue(c.unit), c.value) << static_cast<int>(c.unit);
}
