// The language file's INI reader and the text table.
#include "setup/script/language_texts.h"

#include "setup/script/gbk.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Only space and tab count as blanks. A CR is removed separately, and only at the end of a line,
// before trimming.
bool IsIniBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsIniBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsIniBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One pair of matching quotes around a whole value is dropped, as the
// profile functions do ("'a'" -> a, "\"" stays, "\"a'" stays).
std::u16string_view Unquote(std::u16string_view value) {
  // Both ends must be the same quote character and the value must have at least two characters: a
  // lone quote stays, while "''" becomes empty.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

}  // namespace

IniFile IniFile::Parse(std::span<const std::uint8_t> bytes) {
  return ParseText(Gbk::DecodeLenient(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

IniFile IniFile::ParseText(std::u16string_view text) {
  IniFile ini;
  IniSection* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without LF ends at text.size(); start then passes the end and the loop stops.
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      // A header needs a closing bracket, and text after the bracket is ignored, so "[CN] x" opens
      // CN. A line "[CN" is skipped and leaves the current section unchanged.
      const std::size_t close = line.find(u']');
      if (close == std::u16string_view::npos) continue;
      // Each repeated header adds another IniSection. Find and Value see only the first one,
      // although Sections() still lists them all.
      ini.sections_.push_back(IniSection{std::u16string(Trim(line.substr(1, close - 1))), {}});
      // The pointer is reset after every push_back, so it always refers to the last section even
      // when the vector reallocates.
      current = &ini.sections_.back();
      continue;
    }
    const std::size_t eq = line.find(u'=');
    // Key lines before the first section header are dropped.
    if (eq == std::u16string_view::npos || current == nullptr) continue;
    const std::u16string_view key = Trim(line.substr(0, eq));
    // Only the first "=" splits the line, so "a=b=c" gives key "a" and value "b=c".
    const std::u16string_view value = Unquote(Trim(line.substr(eq + 1)));
    bool duplicate = false;
    // Linear duplicate check; a later key that equals an earlier one in any Latin case is dropped.
    for (const auto& [k, v] : current->lines)
      if (EqualsIgnoreAsciiCase(k, key)) duplicate = true;
    if (!duplicate) current->lines.emplace_back(std::u16string(key), std::u16string(value));
  }
  return ini;
}

const IniSection* IniFile::Find(std::u16string_view section) const {
  for (const auto& s : sections_)
    if (EqualsIgnoreAsciiCase(s.name, section)) return &s;
  return nullptr;
}

// A missing section, a missing key and an empty value all give the same empty string.
std::u16string IniFile::Value(std::u16string_view section, std::u16string_view key) const {
  const IniSection* s = Find(section);
  if (!s) return {};
  for (const auto& [k, v] : s->lines)
    if (EqualsIgnoreAsciiCase(k, key)) return v;
  return {};
}

void LanguageTexts::LoadLanguage(std::u16string_view languageName, const IniFile* file) {
  language_ = std::u16string(languageName);
  if (file) ReadLanguageSection(*file);
}

void LanguageTexts::ReadLanguageSection(const IniFile& file) {
  // Looks up the display name, such as "English", under [Language] to get the section name, such
  // as EN.
  const std::u16string sectionName = file.Value(kLanguageSection, language_);
  // An unlisted language, or one listed with an empty value, returns here and keeps the previous
  // table.
  if (sectionName.empty()) return;
  // The table is cleared before the section lookup, so a language that is listed but whose section
  // is missing leaves an empty table.
  table_.clear();
  if (const IniSection* s = file.Find(sectionName))
    for (const auto& [id, text] : s->lines) table_.emplace_back(id, UnescapeLanguageText(text));
}

std::u16string EscapeLanguageText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Each line break becomes one "\n". CR LF is consumed as a pair, so "a", CR, LF, "b" is
    // written as a\nb.
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\\n";
    } else if (c == u'\\' && i + 1 < text.size() && std::u16string_view(u"n\\\r\n").find(text[i + 1]) != std::u16string_view::npos) {
      // The backslash is doubled only before n, another backslash, CR or LF. C:\Temp stays as it
      // is, while C:\new becomes C:\\new and unescapes back to C:\new.
      out += u"\\\\";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::u16string UnescapeLanguageText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The text is read left to right, so an escaped backslash followed by n yields a backslash and
    // an "n", not a line break.
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
      out += u"\r\n";
      ++i;
    } else if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\') {
      out.push_back(u'\\');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::u16string ReplaceProductName(std::u16string_view text, std::u16string_view productName) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The case of the s is ignored. A "%" before any other character, such as "%1", is copied, so
    // "%%s" becomes "%" followed by the name.
    if (text[i] == u'%' && i + 1 < text.size() && (text[i + 1] == u's' || text[i + 1] == u'S')) {
      out.append(productName);
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Linear search of table_ for an exact, case-sensitive id match.
std::u16string LanguageTexts::GetText(std::u16string_view id, std::u16string_view defaultText, std::u16string_view productName) const {
  std::u16string_view text = defaultText;
  for (const auto& [k, v] : table_) {
    if (k == id) {
      text = v;
      break;
    }
  }
  return ReplaceProductName(text, productName);
}

}  // namespace zuvo::setup
