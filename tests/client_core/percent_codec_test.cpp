#include "client/core/percent_codec.h"

#include <gtest/gtest.h>

namespace zuvo::client::UtfToGb {
namespace {

struct EncodeCase {
  std::u16string plain;
  std::u16string encoded;
};

class EncodeTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTable, EncodesAndDecodesBack) {
  const auto& c = GetParam();
  EXPECT_EQ(UrlEncode(c.plain), c.encoded);
  EXPECT_EQ(UrlDecode(c.encoded), c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Codec, EncodeTable,
    ::testing::Values(EncodeCase{u"", u""}, EncodeCase{u"abc", u"abc"},
                      EncodeCase{u"\u4E2D\u6587", u"%E4%B8%AD%E6%96%87"}, EncodeCase{u"\u00E9", u"%C3%A9"},
                      EncodeCase{u"\u0080", u"%C2%80"}, EncodeCase{u"\u07FF", u"%DF%BF"},
                      EncodeCase{u"\u0800", u"%E0%A0%80"}, EncodeCase{u"\uFFFF", u"%EF%BF%BF"},
                      // ASCII is never escaped, apostrophes and blanks included.
                      EncodeCase{u"Tom's Garden 50", u"Tom's Garden 50"},
                      EncodeCase{u"\u718A\u732B \u8DF3\u8DF3", u"%E7%86%8A%E7%8C%AB %E8%B7%B3%E8%B7%B3"},
                      // U+1F600 as its two surrogate units, each a 3-byte group.
                      EncodeCase{u"\U0001F600", u"%ED%A0%BD%ED%B8%80"}));

struct DecodeCase {
  std::u16string input;
  std::u16string decoded;
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, Decodes) { EXPECT_EQ(UrlDecode(GetParam().input), GetParam().decoded); }

INSTANTIATE_TEST_SUITE_P(
    Codec, DecodeTable,
    ::testing::Values(DecodeCase{u"100%", u"100%"}, DecodeCase{u"%", u"%"}, DecodeCase{u"%4", u"%4"},
                      DecodeCase{u"%E4%B8", u"%E4%B8"},           // cut group
                      DecodeCase{u"%E4%B8%A", u"%E4%B8%A"},       // last escape short of a digit
                      DecodeCase{u"%e4%b8%ad", u"\u4E2D"},        // lower-case hex
                      DecodeCase{u"%ZZ", u"%ZZ"},
                      DecodeCase{u"%41", u"%41"},                 // below 0xC0: not a group lead
                      DecodeCase{u"%80%80", u"%80%80"},
                      DecodeCase{u"%F0%9F%98%80", u"%F0%9F%98%80"},  // a 4-byte lead is left alone
                      DecodeCase{u"%C3%41", u"\u00C1"},           // continuation bits are not checked
                      DecodeCase{u"a%C3%A9b%", u"a\u00E9b%"},
                      DecodeCase{u"%%C3%A9", u"%\u00E9"},
                      DecodeCase{u"%C3%ZZ", u"%C3%ZZ"},
                      // a typed escape decodes: the codec is not a bijection
                      DecodeCase{u"50%E4%B8%AD", u"50\u4E2D"}));

TEST(PercentCodec, EveryBmpUnitRoundTrips) {
  std::u16string all;
  for (char32_t u = 1; u <= 0xFFFF; ++u)
    if (u != u'%') all.push_back(static_cast<char16_t>(u));
  const std::u16string encoded = UrlEncode(all);
  for (char16_t c : encoded) ASSERT_LT(c, 0x80) << "stored text must be ASCII";
  EXPECT_EQ(UrlDecode(encoded), all);
}

}  // namespace
}  // namespace zuvo::client::UtfToGb
