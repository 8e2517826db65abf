/*
 * Connects the language dialog to a LanguageTexts table: construction remembers the active
 * language and loads the first listed one, Select loads another, and Close without OK reloads the
 * remembered one.
 */
#include "setup/wizard/language_chooser.h"

#include "setup/script/comma_text.h"

namespace zuvo::setup {

LanguageChooser::LanguageChooser(LanguageTexts& texts, const IniFile* file, std::u16string_view multiLanguageValue)
    : texts_(texts), file_(file), remembered_(texts.CurrentLanguage()) {
  for (auto& item : ParseCommaText(multiLanguageValue))
    if (!item.empty()) items_.push_back(std::move(item));
  if (!items_.empty()) Select(0);
}

void LanguageChooser::Select(int index) {
  // An out-of-range index changes neither the selection nor the loaded language.
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  selected_ = index;
  texts_.LoadLanguage(items_[index], file_);
}

void LanguageChooser::Close(bool ok) {
  if (ok) return;
  texts_.LoadLanguage(remembered_, file_);
}

}  // namespace zuvo::setup
