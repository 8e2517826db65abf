#pragma once
// The language dialog's behaviour: items from 多语言包, the first selected
// and loaded at once, each change loading its language, and any close but OK
// restoring the language active before.
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/language_texts.h"

namespace zuvo::setup {

class LanguageChooser {
 public:
  // `file` may be null (no language file: the table stays as it is).
  LanguageChooser(LanguageTexts& texts, const IniFile* file, std::u16string_view multiLanguageValue);

  const std::vector<std::u16string>& Items() const { return items_; }
  int Selected() const { return selected_; }
  void Select(int index);
  // OK keeps the language last selected; anything else restores.
  void Close(bool ok);

 private:
  LanguageTexts& texts_;
  const IniFile* file_;
  std::u16string remembered_;
  std::vector<std::u16string> items_;
  int selected_ = -1;
};

}  // namespace zuvo::setup
