#include <gtest/gtest.h>

#include "zuvo/utf.h"

using zuvo::Utf16ToUtf8;
using zuvo::Utf8ToUtf16;

TEST(Utf, RoundTripsChineseAndAstral) {
  const std::u16string text = u"Zuvo盒子 \U0001F600";
  EXPECT_EQ(Utf16ToUtf8(text), "Zuvo\xE7\x9B\x92\xE5\xAD\x90 \xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

TEST(Utf, BadBytesBecomeReplacementCharacters) {
  struct Case { std::string in; std::u16string out; };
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
  EXPECT_FALSE(zuvo::EqualsIgnoreAsciiCase(u"\u00C9", u"\u00E9"));
  EXPECT_FALSE(zuvo::EqualsIgnoreAsciiCase(u"ab", u"abc"));
}
