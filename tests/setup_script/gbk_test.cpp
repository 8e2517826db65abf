// GBK conversion table. The same table runs natively (iconv) and under Wine
// (the system's code page 936), so both converters must agree on it.
#include <gtest/gtest.h>

#include "setup/script/gbk.h"
#include "tests/setup_script/test_bytes.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

struct GbkCase {
  const char* utf8;
  const char* gbkHex;
};

const GbkCase kCases[] = {
    {"", ""},
    {"Setup.exe", "53 65 74 75 70 2e 65 78 65"},
    {"乗", "81 5c"},                                    // trail byte is "\"
    {"C:\\乗\\a", "43 3a 5c 81 5c 5c 61"},               // "\" inside and between characters
    {"丄乤", "81 41 81 61"},                             // trail bytes "A" and "a"
    {"€", "80"},                                        // code page 936's single-byte euro sign
    {"语言选择", "d3 ef d1 d4 d1 a1 d4 f1"},
    {"产品名称", "b2 fa c6 b7 c3 fb b3 c6"},
    {"“%s”安装向导", "a1 b0 25 73 a1 b1 b0 b2 d7 b0 cf f2 b5 bc"},
    {"語言選擇", "d5 5a d1 d4 df 78 93 f1"},
    {"—·～…、￥§", "a1 aa a1 a4 a1 ab a1 ad a1 a2 a3 a4 a1 ec"},  // punctuation where GB2312 tables differ
    {"―", "a8 44"},
};

TEST(Gbk, DecodeAndEncodeAgreeWithTable) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.utf8);
    const std::string gbk = test::AsString(test::Hex(c.gbkHex));
    const std::u16string text = Utf8ToUtf16(c.utf8);
    auto decoded = Gbk::Decode(gbk);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(*decoded, text);
    auto encoded = Gbk::Encode(text);
    ASSERT_TRUE(encoded) << encoded.error().message;
    EXPECT_EQ(*encoded, gbk);
  }
}

TEST(Gbk, CharactersGbkCannotHoldAreErrors) {
  const char16_t* kUnencodable[] = {u"한", u"\u0E01", u"Ā", u"a\U0001F600b", u"\xD800"};
  for (const char16_t* text : kUnencodable) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    auto encoded = Gbk::Encode(text);
    EXPECT_FALSE(encoded);
    if (!encoded) EXPECT_NE(encoded.error().message.find("cannot hold"), std::string::npos);
    EXPECT_FALSE(Gbk::CanEncode(text));
  }
}

TEST(Gbk, InvalidBytesAreErrors) {
  const char* kInvalid[] = {"81", "41 81", "81 7f", "81 20"};
  for (const char* hex : kInvalid) {
    SCOPED_TRACE(hex);
    EXPECT_FALSE(Gbk::Decode(test::AsString(test::Hex(hex))));
  }
}

// What the system's converter makes of text it only shows: each byte that
// starts no character becomes U+FFFD; ASCII around it is never swallowed.
TEST(Gbk, LenientDecodingReplacesWhatIsNotGbk) {
  const struct {
    const char* hex;
    std::u16string text;
  } rows[] = {
      {"", u""},
      {"d3 ef d1 d4", u"语言"},                       // valid text is decoded as usual
      {"81", u"\uFFFD"},                             // lead byte at the end
      {"41 81", u"A\uFFFD"},
      {"81 20 41", u"\uFFFD A"},                     // a blank is no trail byte: kept
      {"81 0d 0a", u"\uFFFD\r\n"},                   // nor a line end
      {"ff 3d 22", u"\uFFFD=\""},
      {"81 7f d3 ef", u"\uFFFD\x7F语"},
      {"80 81 5c", u"€乗"},
      {"d3 ef ff d1 d4", u"语\uFFFD言"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.hex);
    EXPECT_EQ(Gbk::DecodeLenient(test::AsString(test::Hex(r.hex))), r.text);
  }
}

TEST(Gbk, TruncationKeepsWholeCharacters) {
  struct Row {
    std::u16string text;
    std::size_t max;
    const char* hex;
  } rows[] = {
      {u"乗乗乗", 5, "81 5c 81 5c"},
      {u"乗乗乗", 6, "81 5c 81 5c 81 5c"},
      {u"a乗", 2, "61"},
      {u"ab", 0, ""},
  };
  for (const auto& r : rows) {
    auto cut = Gbk::EncodeTruncated(r.text, r.max);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, test::AsString(test::Hex(r.hex)));
  }
  EXPECT_FALSE(Gbk::EncodeTruncated(u"ok한", 1));
}

}  // namespace
}  // namespace zuvo::setup
