/*
 * Pins the lenient UTF-8 helpers. Utf8BytesToStr is driven by a parameterised table whose rows fix
 * its tolerances: a cut sequence becomes "?" and ends decoding, continuation bytes are not
 * validated, a 4-byte sequence becomes a surrogate pair, and 5- or 6-byte leads give U+FFFD.
 * Utf8PtrToBytes reads a C string up to its first NUL, and StrToUtf8 encodes back to the bytes
 * SQLite receives.
 */
#include "client/core/utf8_lenient.h"

#include <gtest/gtest.h>

namespace zuvo::client {
namespace {

struct DecoderCase {
  std::string bytes;
  std::u16string text;
};

class DecoderTable : public ::testing::TestWithParam<DecoderCase> {};

// Each DecoderCase runs as its own test instance, so one failing byte string does not hide the
// others.
TEST_P(DecoderTable, Decodes) { EXPECT_EQ(Utf8BytesToStr(GetParam().bytes), GetParam().text); }

// The last row shows that percent escapes pass through as literal text and are not decoded.
INSTANTIATE_TEST_SUITE_P(
    Lenient, DecoderTable,
    ::testing::Values(DecoderCase{"", u""}, DecoderCase{"abc", u"abc"},
                      DecoderCase{"\xE4\xB8\xAD", u"\u4E2D"},
                      DecoderCase{"a\xE4\xB8", u"a?"},                      // cut sequence: "?" and stop
                      DecoderCase{"\xC3", u"?"},
                      DecoderCase{"\xC3\x41", u"\u00C1"},                   // continuation not checked
                      DecoderCase{"\xC3\x41z", u"\u00C1z"},
                      DecoderCase{"\x80x", u"\u0080x"},                     // stray continuation: one byte
                      DecoderCase{"\xF0\x9F\x98\x80", u"\U0001F600"},       // 4 bytes: a surrogate pair
                      DecoderCase{"\xF0\x9F\x98", u"?"},
                      DecoderCase{"\xF8\x88\x80\x80\x80", u"\uFFFD"},        // 5 bytes: beyond UTF-16
                      DecoderCase{"\xFC\x84\x80\x80\x80\x80", u"\uFFFD"},    // 6 bytes
                      DecoderCase{"ok\xFC\x84\x80", u"ok?"},
                      DecoderCase{"\xED\xA0\xBD", u"\xD83D"},                // a lone surrogate unit kept
                      DecoderCase{"%E4%B8%AD", u"%E4%B8%AD"}));

TEST(Utf8Lenient, PointerStopsAtNulAndNullIsEmpty) {
  EXPECT_EQ(Utf8PtrToBytes(nullptr), u"");
  EXPECT_EQ(Utf8PtrToBytes(""), u"");
  // The array holds an embedded NUL, so only the two bytes before it are read.
  const char withNul[] = "ab\0cd";
  EXPECT_EQ(Utf8PtrToBytes(withNul), u"ab");
}

TEST(Utf8Lenient, EncodesForSqlite) {
  EXPECT_EQ(StrToUtf8(u""), "");
  EXPECT_EQ(StrToUtf8(u"\u4E2Da"), "\xE4\xB8\xAD" "a");
}

}  // namespace
}  // namespace zuvo::client
