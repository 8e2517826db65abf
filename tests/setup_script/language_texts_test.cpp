/*
 * Checks how language texts are read: IniFile::Parse and ParseText turn a language file into
 * sections of id/value lines, LoadLanguage looks the chosen language up in the [Language] section
 * and replaces the text table with that language's section, and GetText answers an id from the
 * table or falls back to a default, substituting the product name. Further tests check the quoting
 * and bad-byte rules used when the file is read, the escaping that keeps multi-line texts on one
 * line, and the shipped and product language files against the design defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "setup/script/gbk.h"
#include "setup/script/language_texts.h"
#include "tests/setup_script/test_bytes.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

using Table = std::vector<std::pair<std::u16string, std::u16string>>;

// Each row gives a table, an id, a default and a name. The rows show that a listed id wins even
// with an empty value, the first of two equal ids is used, and ids match only exactly. Every %s or
// %S is replaced by the name in one pass, so inserted text is not scanned again, and a lone % is
// left alone.
TEST(LanguageTexts, GetTextTable) {
  struct Row {
    Table table;
    std::u16string id;
    std::u16string def;
    std::u16string name;
    std::u16string expected;
  } rows[] = {
      {{{u"001", u"abc"}}, u"001", u"d", u"N", u"abc"},
      {{{u"001", u""}}, u"001", u"d", u"N", u""},                     // present but empty: hides the label
      {{}, u"001", u"d%s", u"N", u"dN"},                               // absent: the default
      {{{u"059", u"“%S”x"}}, u"059", u"", u"N", u"“N”x"},
      {{{u"x", u"%s %s"}}, u"x", u"", u"N", u"N N"},
      {{{u"x", u"[%s]"}}, u"x", u"", u"%s!", u"[%s!]"},                // replaced once, no loop
      {{{u"001", u"a"}, {u"001", u"b"}}, u"001", u"", u"N", u"a"},
      {{{u"001", u"a"}}, u"1", u"d", u"N", u"d"},                      // "1" is not "001"
      {{{u"abc", u"a"}}, u"ABC", u"d", u"N", u"d"},                     // ids compare exactly
      {{}, u"001", u"100%", u"N", u"100%"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.expected));
    // A fresh object for each row, so no table from an earlier row can leak into the lookup.
    LanguageTexts texts;
    texts.SetTable(r.table);
    EXPECT_EQ(texts.GetText(r.id, r.def, r.name), r.expected);
  }
}

// Section names and keys match without regard to case, and blanks around keys and values are
// trimmed. Lines without an equals sign and blank lines are skipped, and both CR LF and a bare LF
// end a line.
TEST(LanguageTexts, IniReaderRules) {
  const auto ini = IniFile::ParseText(
      u"; comment\r\n"
      u"[language]\r\n"
      u"  中文简体 =  CN  \r\n"
      u"English=EN\n"
      u"no equals sign\n"
      u"\n"
      u"[cn]\n"
      u"002=second\n"
      u"001=first\n"
      u"002=duplicate\n"
      u"003=\n"
      u"[Other]\n"
      u"k=v=w\n");
  EXPECT_EQ(ini.Value(u"LANGUAGE", u"中文简体"), u"CN");
  EXPECT_EQ(ini.Value(u"Language", u"english"), u"EN");
  const IniSection* cn = ini.Find(u"CN");
  ASSERT_NE(cn, nullptr);
  // Lines keep the file's order rather than being sorted. A repeated key keeps its first value and
  // drops the later one, and a key with an empty value is still listed.
  EXPECT_EQ(cn->lines, (Table{{u"002", u"second"}, {u"001", u"first"}, {u"003", u""}}));
  // Only the first equals sign splits key from value; any later one stays in the value.
  EXPECT_EQ(ini.Value(u"other", u"K"), u"v=w");
  EXPECT_EQ(ini.Find(u"missing"), nullptr);
}

// Parse takes the raw bytes and decodes them as GBK itself, so the result does not depend on the
// code page of the machine running the test.
TEST(LanguageTexts, GbkFileDecodesWhateverTheSystemCodePage) {
  // [Language]\r\n语言选择=ZH\r\n[ZH]\r\n052=语言选择
  std::vector<std::uint8_t> bytes = test::Hex("5b 4c 61 6e 67 75 61 67 65 5d 0d 0a  d3 ef d1 d4 d1 a1 d4 f1 3d 5a 48 0d 0a"
                                              "5b 5a 48 5d 0d 0a  30 35 32 3d d3 ef d1 d4 d1 a1 d4 f1 0d 0a");
  const IniFile ini = IniFile::Parse(bytes);
  LanguageTexts texts;
  // The name given is a key in the [Language] section, not a section name; the section that key
  // maps to supplies the texts.
  texts.LoadLanguage(u"语言选择", &ini);
  EXPECT_EQ(texts.GetText(u"052", u"x", u""), u"语言选择");
}

// The system's profile functions never fail on bad bytes and drop one pair of
// quotes around a value; the file is read the same way.
TEST(LanguageTexts, FileReadsAsTheProfileFunctionsWould) {
  // Each row puts its value bytes on the 001 line of an otherwise fixed file and gives what
  // GetText must return for them.
  const struct {
    const char* name;
    const char* valueHex;  // the bytes after "001="
    std::u16string text;
  } rows[] = {
      {"plain", "61 62", u"ab"},
      {"double quotes", "22 61 20 62 22", u"a b"},
      {"single quotes", "27 61 27", u"a"},
      {"blanks kept inside quotes", "20 22 20 61 20 22 20", u" a "},
      {"only one pair", "22 22 61 22 22", u"\"a\""},
      {"unmatched quotes", "22 61 27", u"\"a'"},
      {"a lone quote", "22", u"\""},
      {"empty quotes", "22 22", u""},
      {"quote inside", "61 22 62", u"a\"b"},
      {"bad byte", "d3 ef ff d1 d4", u"语\uFFFD言"},
      {"cut character at the end", "61 81", u"a\uFFFD"},
      {"bad byte before the quote", "22 81 22", u"\uFFFD"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // [Language]\r\nEnglish=EN\r\n[EN]\r\n001=<value>\r\n002=next\r\n
    std::vector<std::uint8_t> bytes = test::Hex("5b 4c 61 6e 67 75 61 67 65 5d 0d 0a 45 6e 67 6c 69 73 68 3d 45 4e 0d 0a"
                                                "5b 45 4e 5d 0d 0a 30 30 31 3d");
    // The value's bytes follow the key directly, with no blank, and CR LF plus a 002 line close
    // them, so a value that spilled past its line end would also change 002.
    test::Append(bytes, test::Hex(r.valueHex));
    test::Append(bytes, test::Hex("0d 0a 30 30 32 3d 6e 65 78 74 0d 0a"));
    const IniFile ini = IniFile::Parse(bytes);
    LanguageTexts texts;
    texts.LoadLanguage(u"English", &ini);
    EXPECT_EQ(texts.GetText(u"001", u"default", u""), r.text);
    EXPECT_EQ(texts.GetText(u"002", u"default", u""), u"next");  // the bad byte stays on its line
  }
  // The [Language] list's values are unquoted too.
  const IniFile quoted = IniFile::ParseText(u"[Language]\nEnglish=\"EN\"\n[EN]\n001=x\n");
  LanguageTexts texts;
  texts.LoadLanguage(u"English", &quoted);
  // EN is found only once the quotes around the listed value are dropped; with the quotes kept,
  // the section lookup would fail and the default would come back.
  EXPECT_EQ(texts.GetText(u"001", u"default", u""), u"x");
}

// One object goes through a sequence of loads, showing what each kind of load does to the table
// and to CurrentLanguage.
TEST(LanguageTexts, LoadingReplacesTheWholeTable) {
  const auto ini = IniFile::ParseText(
      u"[Language]\n中文简体=CN\nEnglish=EN\nMissing=NOPE\n"
      u"[CN]\n001=\n038=<-上一步(&P)\n"
      u"[EN]\n038=<- &Back\n");
  LanguageTexts texts;
  // Before any load the current language is already 中文简体, while the table is still empty.
  EXPECT_EQ(texts.CurrentLanguage(), u"中文简体");
  EXPECT_EQ(texts.GetText(u"001", u"Welcome %s", u"N"), u"Welcome N");  // empty table: defaults

  texts.LoadLanguage(u"中文简体", &ini);
  // The CN section lists 001 with an empty value, so the empty text is returned instead of the
  // default.
  EXPECT_EQ(texts.GetText(u"001", u"Welcome %s", u"N"), u"");
  EXPECT_EQ(texts.GetText(u"038", u"d", u"N"), u"<-上一步(&P)");

  texts.LoadLanguage(u"English", &ini);
  EXPECT_EQ(texts.CurrentLanguage(), u"English");
  EXPECT_EQ(texts.GetText(u"038", u"d", u"N"), u"<- &Back");
  EXPECT_EQ(texts.GetText(u"001", u"Welcome %s", u"N"), u"Welcome N");  // replaced, not merged

  texts.LoadLanguage(u"Deutsch", &ini);  // not listed: the table stays
  // CurrentLanguage follows the requested name even when the table is left as it was.
  EXPECT_EQ(texts.CurrentLanguage(), u"Deutsch");
  EXPECT_EQ(texts.GetText(u"038", u"d", u"N"), u"<- &Back");

  texts.LoadLanguage(u"Missing", &ini);  // listed, but no such section: emptied
  EXPECT_TRUE(texts.Table().empty());
  EXPECT_EQ(texts.GetText(u"038", u"d", u"N"), u"d");

  texts.LoadLanguage(u"English", nullptr);  // no language file: nothing read
  EXPECT_TRUE(texts.Table().empty());
}

// ShippedLanguageFileBytes gives an error result instead of bytes when a text cannot be encoded,
// so this assertion also covers encodability.
TEST(LanguageTexts, ShippedFileHasThreeLanguages) {
  auto bytes = ShippedLanguageFileBytes();
  ASSERT_TRUE(bytes) << bytes.error().message;  // every text is GBK-encodable
  const IniFile parsed = IniFile::Parse(*bytes);
  const IniFile* ini = &parsed;
  EXPECT_EQ(ini->Value(u"Language", u"中文简体"), u"CN");
  EXPECT_EQ(ini->Value(u"Language", u"中文繁体"), u"HK");
  EXPECT_EQ(ini->Value(u"Language", u"English"), u"EN");

  LanguageTexts texts;
  texts.LoadLanguage(u"中文简体", ini);
  // Ids 001 to 037 are formatted as three-digit strings with snprintf; 008 to 010 are skipped, so
  // the empty-text check covers the other 34 ids.
  for (int id = 1; id <= 37; ++id) {
    if (id >= 8 && id <= 10) continue;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%03d", id);
    const std::u16string tid = Utf8ToUtf16(buf);
    EXPECT_EQ(texts.GetText(tid, u"default", u"N"), u"") << buf;  // page pictures carry these texts
  }
  EXPECT_EQ(texts.GetText(u"059", u"", u"Demo"), u"“Demo”安装向导");
  EXPECT_EQ(texts.GetText(u"047", u"", u""), u"所需空间大小：");
  // Even with DefaultText as the fallback, 062 must come from the file, with the name substituted.
  EXPECT_EQ(texts.GetText(u"062", DefaultText(u"062"), u"Demo"), u"安装向导没有完成“Demo”安装，确定要退出该安装向导吗？");

  texts.LoadLanguage(u"中文繁体", ini);
  EXPECT_EQ(texts.GetText(u"052", u"", u""), u"語言選擇");
  texts.LoadLanguage(u"English", ini);
  // In English every id from 001 to 060 except 008 to 010, 045 and 046 must give a non-empty text
  // (55 ids); the default passed is empty, so a missing id fails.
  for (int id = 1; id <= 60; ++id) {
    if ((id >= 8 && id <= 10) || id == 45 || id == 46) continue;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%03d", id);
    EXPECT_NE(texts.GetText(Utf8ToUtf16(buf), u"", u"N"), u"") << buf;
  }
  EXPECT_EQ(texts.GetText(u"059", u"", u"Demo"), u"Demo Setup");
}

// Each text is escaped, stored as the 001 value of a small file and loaded back. It is then
// compared with the original after line breaks are made uniform.
TEST(LanguageTexts, MultiLineTextsAndBackslashesRoundTripThroughTheFile) {
  const std::u16string texts[] = {
      u"第一段。\r\n\r\n第二段。", u"a\nb\rc", u"C:\\Program Files\\%s", u"C:\\new", u"\\\\server\\share", u"end\\", u"x\\\r\ny", u"\\n",
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    // EscapeLanguageText must leave no CR or LF in the line, or the INI reader would split the
    // value across lines.
    const std::u16string line = EscapeLanguageText(text);
    EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string::npos) << "one line in the file";
    const IniFile ini = IniFile::ParseText(u"[Language]\r\nEnglish=EN\r\n[EN]\r\n001=" + line + u"\r\n002=next\r\n");
    LanguageTexts table;
    table.LoadLanguage(u"English", &ini);
    // The loop builds the expected text. A CR directly followed by LF is skipped, so that LF alone
    // yields one CR LF, and every other lone CR or LF also becomes CR LF. For example a\nb\rc is
    // expected back as a, CR LF, b, CR LF, c.
    std::u16string expected;  // every break comes back as CR LF
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
      expected += (text[i] == u'\r' || text[i] == u'\n') ? std::u16string(u"\r\n") : std::u16string(1, text[i]);
    }
    // Passing %s as the name replaces any %s in the text with itself, so the comparison sees the
    // text unchanged.
    EXPECT_EQ(table.GetText(u"001", u"", u"%s"), expected);
    EXPECT_EQ(table.GetText(u"002", u"", u""), u"next");
  }
  // A hand-written path keeps its single backslashes.
  EXPECT_EQ(UnescapeLanguageText(u"C:\\Program Files\\%s"), u"C:\\Program Files\\%s");
}

// Simplified characters of the wizard's texts whose traditional forms differ.
constexpr std::u16string_view kSimplifiedOnly = u"装导这将请选择该说读启动载页过会现错误设务组击钮继协议书细阅单关闭创时执后准电脑应径长称无驱间览确语类资进没问图标开头余";

// Only characters above 0x7E count as non-ASCII, so control characters such as CR and LF in
// multi-line English texts still pass.
bool AllAscii(std::u16string_view text) {
  for (char16_t c : text)
    if (c > 0x7E) return false;
  return true;
}

// The product's language file as Setup reads it: every text id of the wizard,
// in every language, comes back whole (multi-line texts included), and each
// language is in its own script.
TEST(LanguageTexts, ProductFileGivesEveryWizardTextWholeInEveryLanguage) {
  auto bytes = ProductLanguageFileBytes();
  ASSERT_TRUE(bytes) << bytes.error().message;
  const IniFile ini = IniFile::Parse(*bytes);
  // WizardTextIds gives the ids to check; at least 60 are required.
  const std::vector<std::u16string> ids = WizardTextIds();
  ASSERT_GE(ids.size(), 60u);
  struct Language {
    const char16_t* name;
    const char16_t* section;
  } languages[] = {{u"中文简体", u"CN"}, {u"中文繁体", u"HK"}, {u"English", u"EN"}};
  for (const Language& language : languages) {
    LanguageTexts texts;
    texts.LoadLanguage(language.name, &ini);
    for (const std::u16string& id : ids) {
      SCOPED_TRACE(Utf16ToUtf8(std::u16string(language.section) + u" " + id));
      // ProductLanguageText gives the expected text for a section and id, and GetText must
      // reproduce it exactly.
      const auto want = ProductLanguageText(language.section, id);
      ASSERT_TRUE(want.has_value());
      // The id must be present in the loaded table itself, not merely produce a matching text.
      const bool listed = std::any_of(texts.Table().begin(), texts.Table().end(), [&](const auto& l) { return l.first == id; });
      EXPECT_TRUE(listed) << "the file lists the id";
      EXPECT_EQ(texts.GetText(id, u"(default)", u"%s"), *want);
      // The ids are three-digit strings, so string comparison orders them as numbers: in CN, 001
      // to 037 plus 061 and 062 must equal the design defaults.
      if (language.section == std::u16string_view(u"CN") && (id <= u"037" || id == u"061" || id == u"062"))
        EXPECT_EQ(*want, DefaultText(id)) << "the label texts as designed";
      if (DefaultText(id).empty()) continue;  // 044: blank in the design
      EXPECT_FALSE(want->empty());
      if (language.section == std::u16string_view(u"EN")) EXPECT_TRUE(AllAscii(*want)) << Utf16ToUtf8(*want);
      // Traditional texts must contain none of the characters in kSimplifiedOnly.
      if (language.section == std::u16string_view(u"HK"))
        EXPECT_EQ(want->find_first_of(kSimplifiedOnly), std::u16string::npos) << Utf16ToUtf8(*want);
    }
  }
  // The welcome text's last paragraph, which a plain INI line would lose.
  LanguageTexts cn;
  // The file is loaded again to check one multi-line text whole, including the blank line between
  // its paragraphs.
  cn.LoadLanguage(u"中文简体", &ini);
  EXPECT_EQ(cn.GetText(u"003", u"", u""), u"在开始安装之前，建议先关闭其它应用程序，这将使安装向导能顺利安装所有文件。\r\n\r\n点击[下一步(&N)>]将继续。");
}

// DefaultText gives the designed Chinese text for a known id and an empty string for an unknown
// one such as 999.
TEST(LanguageTexts, DesignDefaults) {
  EXPECT_EQ(DefaultText(u"001"), u"欢迎使用“%s”安装向导");
  EXPECT_EQ(DefaultText(u"061"), u"在下列列表中选择一个文件夹，点击“确定”按钮");
  EXPECT_EQ(DefaultText(u"999"), u"");
}

}  // namespace
}  // namespace zuvo::setup
