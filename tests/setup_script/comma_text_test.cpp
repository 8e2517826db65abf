/*
 * Tests the comma-text helpers. ParseCommaText splits a line into items, WriteCommaText joins
 * items and quotes only those that need it, and CommaItem picks one item by index. Each table
 * pairs an input with the exact expected output, and the round-trip test checks that writing and
 * then parsing returns the original list.
 */
#include <gtest/gtest.h>

#include "setup/script/comma_text.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

using Items = std::vector<std::u16string>;

// The rows fix the parse rules: empty or all-blank text gives no items, a doubled quote inside
// quotes is one literal quote, and an unclosed quote runs to the end of the text.
TEST(CommaText, ParseTable) {
  struct Row {
    std::u16string text;
    Items items;
  } rows[] = {
      {u"", {}},
      {u"   ", {}},
      {u"a", {u"a"}},
      {u"中文简体,English", {u"中文简体", u"English"}},
      {u"\"Simplified Chinese\",English", {u"Simplified Chinese", u"English"}},
      {u"a b", {u"a", u"b"}},                     // a blank outside quotes separates
      {u"a , b", {u"a", u"b"}},                   // blanks around a comma do not add items
      {u"a,,b", {u"a", u"", u"b"}},
      {u"a,", {u"a", u""}},
      {u",a", {u"", u"a"}},
      {u"\"\"", {u""}},
      {u"\"say \"\"hi\"\"\",x", {u"say \"hi\"", u"x"}},
      {u"运行,\"C:\\Program Files\\x.exe\"", {u"运行", u"C:\\Program Files\\x.exe"}},
      {u"\"unclosed, text", {u"unclosed, text"}},
      {u"C:\\乗\\a.exe", {u"C:\\乗\\a.exe"}},
      {u"k,v,1,0,\"msg, here\",1,\"a.exe,\"\"b c.exe\"\"\",0",
       {u"k", u"v", u"1", u"0", u"msg, here", u"1", u"a.exe,\"b c.exe\"", u"0"}},
  };
  for (const auto& r : rows) {
    // SCOPED_TRACE takes narrow text, so the row is converted to UTF-8 to label a failing row in
    // the gtest output.
    SCOPED_TRACE(Utf16ToUtf8(r.text));
    EXPECT_EQ(ParseCommaText(r.text), r.items);
  }
}

// Quoting appears only for an empty item or an item holding a comma, quote, blank or tab. A lone
// empty item is written as two quotes because bare empty text would parse back to no items at all.
TEST(CommaText, WriteQuotesOnlyWhatNeedsIt) {
  struct Row {
    Items items;
    std::u16string text;
  } rows[] = {
      {{}, u""},
      {{u""}, u"\"\""},
      {{u"中文简体", u"English"}, u"中文简体,English"},
      {{u"运行", u"C:\\Program Files\\x.exe"}, u"运行,\"C:\\Program Files\\x.exe\""},
      {{u"a,b", u"say \"hi\""}, u"\"a,b\",\"say \"\"hi\"\"\""},
      {{u"a", u"", u"b"}, u"a,,b"},
      {{u"tab\there"}, u"\"tab\there\""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.text));
    EXPECT_EQ(WriteCommaText(r.items), r.text);
  }
}

// The lists sit on the edges: a single empty item, and leading or trailing blanks that an unquoted
// write would lose, since a blank outside quotes separates items.
TEST(CommaText, WriteThenParseGivesTheItemsBack) {
  const Items lists[] = {
      {u""},
      {u"", u""},
      {u"", u"a"},
      {u"a", u""},
      {u" lead", u"trail ", u"mid dle"},
      {u"\"", u"\"\"", u","},
      {u"乗,\\", u"丄 乤"},
  };
  for (const auto& items : lists) EXPECT_EQ(ParseCommaText(WriteCommaText(items)), items);
}

TEST(CommaText, ItemByIndex) {
  EXPECT_EQ(CommaItem(u"运行,C:\\a.exe", 1), u"C:\\a.exe");
  // An index past the last item gives empty text rather than failing.
  EXPECT_EQ(CommaItem(u"运行", 1), u"");
  EXPECT_EQ(CommaItem(u"", 0), u"");
}

}  // namespace
}  // namespace zuvo::setup
