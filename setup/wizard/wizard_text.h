#pragma once
// The wizard's text rule: a control's text comes from the language table by
// its text id (its Hint), with its design text as the default; a control
// whose text ends up empty is hidden.
#include <functional>
#include <string>
#include <string_view>

#include "setup/script/language_texts.h"

namespace zuvo::setup {

// GetText(id, default) with "%s" already replaced by the product name.
using TextSource = std::function<std::u16string(std::u16string_view id, std::u16string_view defaultText)>;

TextSource MakeTextSource(const LanguageTexts& texts, std::u16string productName);

struct LocalizedText {
  std::u16string text;
  bool visible = true;
};

// A control without a text id keeps its text: an empty id would otherwise
// match a language line with an empty key.
LocalizedText LocalizeControl(std::u16string_view hint, std::u16string_view caption, const TextSource& getText);

// Texts the shipped language file predates (built-in defaults in DefaultText;
// the product's own file gives them per language).
inline constexpr char16_t kTextFailureTitle[] = u"063";
inline constexpr char16_t kTextFailureIntro[] = u"064";
inline constexpr char16_t kTextFolderNotAbsolute[] = u"065";
inline constexpr char16_t kTextFolderBadName[] = u"066";
inline constexpr char16_t kTextFolderTooLong[] = u"067";
inline constexpr char16_t kTextFolderUnreachable[] = u"068";
inline constexpr char16_t kTextFolderLowSpace[] = u"069";
inline constexpr char16_t kTextStartFolderBad[] = u"070";
inline constexpr char16_t kTextFolderNotInLog[] = u"085";

}  // namespace zuvo::setup
