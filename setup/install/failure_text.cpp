/*
 * Builds the text of a failed install from FailureFacts and the language's texts. FailureTextId
 * maps a kind to its lead id, FailureDetail joins the non-empty lines with CRLF, and
 * FailureMessage puts "071" above them unless the package is damaged.
 */
#include "setup/install/failure_text.h"

namespace zuvo::setup {

std::u16string_view FailureTextId(FailureKind kind) {
  switch (kind) {
    case FailureKind::kOther: return {};
    case FailureKind::kCreateFile: return u"072";
    case FailureKind::kWriteFile: return u"073";
    case FailureKind::kCreateFolder: return u"074";
    case FailureKind::kWriteUninstaller: return u"075";
    case FailureKind::kSaveLog: return u"076";
    case FailureKind::kCreateShortcut: return u"077";
    case FailureKind::kWriteUninstallKey: return u"078";
    case FailureKind::kBadFolder: return u"082";
    case FailureKind::kStartProgram: return u"083";
    case FailureKind::kDamagedPackage: return u"079";
    case FailureKind::kPathNotInLog: return u"086";
    case FailureKind::kNotFullPath: return u"087";
    case FailureKind::kBadItemName: return u"088";
  }
  // Reached only for a value outside the listed enumerators, which then gets no lead text.
  return {};
}

std::u16string FailureDetail(const FailureFacts& facts, const LanguageTexts& texts, std::u16string_view productName) {
  // Each lookup hands GetText the id's built-in default and the product name.
  const auto text = [&](std::u16string_view id) { return texts.GetText(id, DefaultText(id), productName); };
  std::u16string out;
  // Empty pieces are skipped, so a missing path or reason leaves no blank line, and CRLF goes only
  // between pieces, never before the first.
  const auto line = [&out](const std::u16string& piece) {
    if (piece.empty()) return;
    if (!out.empty()) out += u"\r\n";
    out += piece;
  };
  if (facts.kind == FailureKind::kDamagedPackage) {
    // The reader's detail (which block of which file) is for the event log;
    // the user reads what it means in their language.
    line(text(u"079"));
    line(text(u"084"));
  } else {
    // kOther has no lead text, so this line is the quoted path alone, or nothing when the path is
    // empty.
    if (facts.kind == FailureKind::kOther)
      line(facts.path.empty() ? std::u16string() : u"\"" + facts.path + u"\"");
    else
      line(text(FailureTextId(facts.kind)) + (facts.path.empty() ? u"" : u" \"" + facts.path + u"\""));
    line(facts.reason);
  }
  // Short: the failure page's box holds a few lines.
  if (!facts.uninstaller.empty())
    line(text(u"081") + u"\r\n" + facts.uninstaller);
  else if (facts.nothingLeft)
    line(text(u"080"));
  return out;
}

std::u16string FailureMessage(const FailureFacts& facts, const LanguageTexts& texts, std::u16string_view productName) {
  const std::u16string detail = FailureDetail(facts, texts, productName);
  if (facts.kind == FailureKind::kDamagedPackage) return detail;
  return texts.GetText(u"071", DefaultText(u"071"), productName) + u"\r\n" + detail;
}

}  // namespace zuvo::setup
