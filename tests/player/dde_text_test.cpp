#include "player/core/dde_text.h"

#include <gtest/gtest.h>

namespace zuvo::player {
namespace {

// A stand-in for code page 936 that knows two characters; any other byte
// above 0x7F gives "?".
std::u16string Cp936StandIn(std::string_view b) {
  std::u16string out;
  for (size_t i = 0; i < b.size(); ++i) {
    const auto u = static_cast<unsigned char>(b[i]);
    const std::string_view pair = b.substr(i, 2);
    if (u < 0x80) out.push_back(u);
    else if (pair == "\xD3\xCE") { out.push_back(u'游'); ++i; }
    else if (pair == "\xCF\xB7") { out.push_back(u'戏'); ++i; }
    else out.push_back(u'?');
  }
  return out;
}

struct Case {
  std::string bytes;
  std::u16string text;
};

TEST(DdeText, Utf8WhenValidElseTheAnsiCodePage) {
  const Case cases[] = {
      {"http://a/b?x=1", u"http://a/b?x=1"},
      {"http://a/\xE6\x8B\xBC\xE5\x9B\xBE", u"http://a/拼图"},
      {"http://a/\xD3\xCE\xCF\xB7", u"http://a/游戏"},         // GBK bytes, not UTF-8
      {"a\xFF" "b", u"a?b"},                                    // invalid: the ANSI step decides
      {"a\xC0\xAF", u"a??"},                                    // overlong "/" is not UTF-8
      {"a\xED\xA0\x80", u"a???"},                               // a surrogate is not UTF-8
      {"a\xE6\x8B", u"a??"},                                    // cut short
      {std::string("http://a\0junk", 13), u"http://a"},
      {std::string("\0http://a", 9), u""},
      {"", u""},
  };
  for (const auto& c : cases) {
    const std::u16string got = DecodeDdeCommand(c.bytes, Cp936StandIn);
    EXPECT_EQ(got, c.text) << c.bytes;
  }
}

TEST(DdeText, ValidUtf8UpToFourBytes) {
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8E\xAE"));   // U+1F3AE
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\x80"));
}

}  // namespace
}  // namespace zuvo::player
