/*
 * Builds the TextSource that reads the language table with the product name filled in, and applies
 * the text-id rule to one control's caption.
 */
#include "setup/wizard/wizard_text.h"

#include <utility>

namespace zuvo::setup {

TextSource MakeTextSource(const LanguageTexts& texts, std::u16string productName) {
  // texts is captured by reference, so the LanguageTexts must outlive the returned function; the
  // name is moved into it.
  return [&texts, name = std::move(productName)](std::u16string_view id, std::u16string_view def) {
    return texts.GetText(id, def, name);
  };
}

LocalizedText LocalizeControl(std::u16string_view hint, std::u16string_view caption, const TextSource& getText) {
  LocalizedText out;
  out.text = hint.empty() ? std::u16string(caption) : getText(hint, caption);
  out.visible = !out.text.empty();
  return out;
}

}  // namespace zuvo::setup
