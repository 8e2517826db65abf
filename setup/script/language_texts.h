#pragma once
// Language texts: the language file (a GBK INI file that travels in the
// payload as the first kind-4 entry) and the text table GetText answers from.
//
// The file is always read as code page 936 with our own INI reader, not the
// system's profile functions, so Chinese texts survive on systems whose ANSI
// code page is not 936. It reads what those functions would: section and key
// names compare without Latin case; blanks around keys and values are
// trimmed; a value enclosed in one pair of matching quotes (" or ') loses
// them; keys keep file order; the first of duplicate keys wins; ";" comment
// lines, blank lines and lines without "=" are skipped; CRLF and LF both end
// a line; bytes GBK cannot decode become U+FFFD instead of failing the file.
// A text of a language section may span several lines on screen: the file
// holds it on one line with "\n" for each line break (see
// EscapeLanguageText); the text table holds the texts with CR LF breaks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/script/expected.h"

namespace zuvo::setup {

struct IniSection {
  std::u16string name;
  std::vector<std::pair<std::u16string, std::u16string>> lines;  // file order
};

class IniFile {
 public:
  // Decodes `bytes` as GBK; never fails (see above).
  static IniFile Parse(std::span<const std::uint8_t> bytes);
  static IniFile ParseText(std::u16string_view text);

  // nullptr when the section is missing (the first of duplicates).
  const IniSection* Find(std::u16string_view section) const;
  // Value of the first matching key; empty when missing.
  std::u16string Value(std::u16string_view section, std::u16string_view key) const;
  const std::vector<IniSection>& Sections() const { return sections_; }

 private:
  std::vector<IniSection> sections_;
};

// Section listing the languages: display name = section name.
inline constexpr char16_t kLanguageSection[] = u"Language";

// The current language and its text table (TInstallWizard's part).
class LanguageTexts {
 public:
  const std::u16string& CurrentLanguage() const { return language_; }

  // Stores the name; when `file` lists it in [Language], the table becomes
  // that section's lines (empty when the section is missing). A language the
  // file does not list, or no file, leaves the table as it was.
  void LoadLanguage(std::u16string_view languageName, const IniFile* file);
  // ReadLanguageSection for the current language.
  void ReadLanguageSection(const IniFile& file);

  // The first line whose id equals `id` exactly gives the text (even an
  // empty one), else `defaultText`; then every "%s"/"%S" becomes
  // `productName` (replaced once: a name holding "%s" is not expanded again).
  std::u16string GetText(std::u16string_view id, std::u16string_view defaultText, std::u16string_view productName) const;

  const std::vector<std::pair<std::u16string, std::u16string>>& Table() const { return table_; }
  void SetTable(std::vector<std::pair<std::u16string, std::u16string>> table) { table_ = std::move(table); }

 private:
  std::u16string language_ = u"中文简体";
  std::vector<std::pair<std::u16string, std::u16string>> table_;
};

// A language text as the file holds it: each line break (CR LF, CR or LF)
// becomes "\n", and a backslash that the reader would otherwise take for
// the start of one ("\" before "n", another "\" or a line break) is doubled. Other
// backslashes stay as they are, so paths read the same in hand-written files.
std::u16string EscapeLanguageText(std::u16string_view text);
// The reverse, as ReadLanguageSection applies it: "\n" -> CR LF, "\\" -> "\".
std::u16string UnescapeLanguageText(std::u16string_view text);

// Every "%s"/"%S" replaced by `productName`.
std::u16string ReplaceProductName(std::u16string_view text, std::u16string_view productName);

// Built-in (design) text of a text id, "001".."070"; empty for unknown ids.
std::u16string DefaultText(std::u16string_view id);

// The shipped language file: [Language] 中文简体=CN, 中文繁体=HK, English=EN,
// and the three sections ([CN] holds 001-037 empty), as UTF-16 INI text, and
// GBK-encoded with CRLF line ends as it goes into the payload.
std::u16string ShippedLanguageFileText();
[[nodiscard]] Expected<std::vector<std::uint8_t>> ShippedLanguageFileBytes();

// The product's own file: the same languages with every label text given
// ([CN] the design texts, [HK] in traditional characters), plus the folder
// dialog's prompt and the cancel question (061, 062), the texts of the
// failure page and the folder checks (063-070) and the summary's lines
// (090-093) and the refusal of a second Setup (094) in all three.
std::u16string ProductLanguageFileText();
[[nodiscard]] Expected<std::vector<std::uint8_t>> ProductLanguageFileBytes();
// What the product's file gives for `id` in the section "CN", "HK" or "EN"
// (the texts above, before they are written); nullopt for an id it omits.
std::optional<std::u16string> ProductLanguageText(std::u16string_view section, std::u16string_view id);
// Every id of the wizard's built-in texts, in order.
std::vector<std::u16string> WizardTextIds();

}  // namespace zuvo::setup
