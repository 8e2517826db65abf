// A failed install's message in each language of the product's language
// file: the lead, what failed on which path, the system's reason, and what
// the run left behind.
#include <gtest/gtest.h>

#include "setup/install/failure_text.h"
#include "setup/script/language_texts.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// True when any UTF-16 unit lies in the main CJK Unified Ideographs block, enough to tell whether
// Chinese text appears in these messages.
bool HasHan(std::u16string_view text) {
  for (char16_t c : text)
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
  return false;
}

TEST(FailureText, EveryKindInEveryLanguage) {
  // Read from the product's real language file, so a missing or empty translation fails here.
  auto bytes = ProductLanguageFileBytes();
  ASSERT_TRUE(bytes) << bytes.error().message;
  const IniFile file = IniFile::Parse(*bytes);
  const FailureKind kinds[] = {FailureKind::kCreateFile,     FailureKind::kWriteFile,      FailureKind::kCreateFolder,
                               FailureKind::kWriteUninstaller, FailureKind::kSaveLog,      FailureKind::kCreateShortcut,
                               FailureKind::kWriteUninstallKey, FailureKind::kBadFolder,   FailureKind::kDamagedPackage,
                               FailureKind::kStartProgram,   FailureKind::kPathNotInLog, FailureKind::kNotFullPath,
                               FailureKind::kBadItemName};
  for (const char16_t* language : {u"中文简体", u"中文繁体", u"English"}) {
    LanguageTexts texts;
    texts.LoadLanguage(language, &file);
    const auto text = [&](std::u16string_view id) { return texts.GetText(id, u"", u"Zuvo盒子"); };
    for (const FailureKind kind : kinds) {
      // Each kind is checked twice: once with an uninstaller left behind and once with nothing
      // left.
      for (const bool left : {false, true}) {
        SCOPED_TRACE(Utf16ToUtf8(language) + " " + Utf16ToUtf8(FailureTextId(kind)) + (left ? " left" : ""));
        FailureFacts facts;
        facts.kind = kind;
        facts.path = u"C:\\Program Files\\Zuvo盒子\\a.txt";
        facts.reason = u"There is not enough space on the disk.";
        if (left) facts.uninstaller = u"C:\\Program Files\\Zuvo盒子\\卸载Zuvo盒子.exe";
        else facts.nothingLeft = true;
        const std::u16string shown = FailureMessage(facts, texts, u"Zuvo盒子");
        // Every piece comes from the language's own texts, none is empty.
        const std::u16string lead = text(kind == FailureKind::kDamagedPackage ? u"079" : u"071");
        ASSERT_FALSE(lead.empty());
        EXPECT_TRUE(shown.starts_with(lead)) << Utf16ToUtf8(shown);
        ASSERT_FALSE(text(FailureTextId(kind)).empty());
        EXPECT_NE(shown.find(text(FailureTextId(kind))), std::u16string::npos) << Utf16ToUtf8(shown);
        if (kind != FailureKind::kDamagedPackage)  // a damaged package has no path of its own
          EXPECT_NE(shown.find(u"\"" + facts.path + u"\""), std::u16string::npos);
        if (kind == FailureKind::kDamagedPackage) {
          EXPECT_EQ(shown.find(facts.reason), std::u16string::npos) << "the reader's detail stays in the event log";
          ASSERT_FALSE(text(u"084").empty());
          EXPECT_NE(shown.find(text(u"084")), std::u16string::npos) << Utf16ToUtf8(shown);
        } else {
          EXPECT_NE(shown.find(facts.reason), std::u16string::npos) << "the system's words, as they are";
        }
        // With an uninstaller, the message must end with text 081, a CRLF and the uninstaller
        // path; otherwise it ends with text 080.
        const std::u16string tail = left ? text(u"081") + u"\r\n" + facts.uninstaller : text(u"080");
        ASSERT_FALSE(text(left ? u"081" : u"080").empty());
        EXPECT_TRUE(shown.ends_with(tail)) << Utf16ToUtf8(shown);
        // The English texts hold no Chinese of their own, the Chinese ones no English lead.
        std::u16string own = shown;
        for (const std::u16string& piece : {facts.path, facts.uninstaller})
          for (std::size_t at; !piece.empty() && (at = own.find(piece)) != std::u16string::npos;) own.erase(at, piece.size());
        if (std::u16string_view(language) == u"English") EXPECT_FALSE(HasHan(own)) << Utf16ToUtf8(own);
        else EXPECT_EQ(own.find(u"Setup could not"), std::u16string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace zuvo::setup
