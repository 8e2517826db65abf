/*
 * Tests LanguageChooser over a small language file. The chooser reads its items from a
 * comma-separated value and switches the shared LanguageTexts to the first item at once.
 * Close(false) then restores the language that was current before, while Close(true) keeps the
 * selected item.
 */
#include "setup/wizard/language_chooser.h"

#include <gtest/gtest.h>

namespace zuvo::setup {
namespace {

// The [Language] section maps display names to text sections, and two names share CN.
IniFile File() {
  return IniFile::ParseText(
      u"[Language]\r\n中文简体=CN\r\nEnglish=EN\r\nSimplified Chinese=CN\r\n[CN]\r\n052=语言选择\r\n[EN]\r\n052=Select Language\r\n");
}

TEST(LanguageChooser, ItemsFirstLoadedCancelRestoresOkKeeps) {
  const IniFile file = File();
  {
    LanguageTexts texts;
    // The language loaded before the chooser is built is the one a cancel must restore.
    texts.LoadLanguage(u"中文简体", &file);
    LanguageChooser chooser(texts, &file, u"English,中文简体");
    EXPECT_EQ(chooser.Items(), (std::vector<std::u16string>{u"English", u"中文简体"}));
    EXPECT_EQ(texts.CurrentLanguage(), u"English");
    EXPECT_EQ(texts.GetText(u"052", u"", u""), u"Select Language");
    chooser.Close(false);
    EXPECT_EQ(texts.CurrentLanguage(), u"中文简体");
    EXPECT_EQ(texts.GetText(u"052", u"", u""), u"语言选择");
  }
  {
    LanguageTexts texts;
    LanguageChooser chooser(texts, &file, u"中文简体,English");
    ASSERT_EQ(chooser.Items().size(), 2u);
    EXPECT_EQ(texts.CurrentLanguage(), u"中文简体");
    // Selecting the second item and closing with OK keeps English.
    chooser.Select(1);
    chooser.Close(true);
    EXPECT_EQ(texts.CurrentLanguage(), u"English");
  }
}

// An empty value gives no items and a selection of -1. A quoted name keeps its blank and, as the
// first item, is loaded at once.
TEST(LanguageChooser, EmptyAndQuotedValues) {
  const IniFile file = File();
  LanguageTexts texts;
  LanguageChooser none(texts, &file, u"");
  EXPECT_TRUE(none.Items().empty());
  EXPECT_EQ(none.Selected(), -1);
  LanguageChooser quoted(texts, &file, u"\"Simplified Chinese\",English");
  EXPECT_EQ(quoted.Items(), (std::vector<std::u16string>{u"Simplified Chinese", u"English"}));
  EXPECT_EQ(texts.CurrentLanguage(), u"Simplified Chinese");
}

}  // namespace
}  // namespace zuvo::setup
