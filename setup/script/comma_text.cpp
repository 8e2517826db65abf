/*
 * Splits and joins comma text. ParseCommaText walks the string once with a single index, reading
 * one quoted or bare item and then at most one comma. WriteCommaText quotes only the items the
 * parser would otherwise split or lose, so parsing its output gives the same items back.
 */
#include "setup/script/comma_text.h"

namespace zuvo::setup {
namespace {

bool IsBlank(char16_t c) { return c >= 1 && c <= u' '; }

// Checks the same characters that end a bare item, plus the quote, so every item written bare
// reads back whole.
bool NeedsQuotes(std::u16string_view item) {
  for (char16_t c : item)
    if (c <= u' ' || c == u'"' || c == u',') return true;
  return false;
}

}  // namespace

std::vector<std::u16string> ParseCommaText(std::u16string_view text) {
  std::vector<std::u16string> items;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (i < n && IsBlank(text[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    std::u16string item;
    if (text[i] == u'"') {
      // Quoted: "" stands for one quote; an unclosed quote runs to the end.
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          if (i + 1 < n && text[i + 1] == u'"') {
            item.push_back(u'"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item.push_back(text[i++]);
      }
    } else {
      while (i < n && text[i] > u' ' && text[i] != u',') item.push_back(text[i++]);
    }
    items.push_back(std::move(item));
    skipBlanks();
    // Only one comma is consumed here, so in "a,,b" the second comma starts an empty bare item.
    if (i < n && text[i] == u',') {
      if (i + 1 == n) items.emplace_back();  // a trailing comma ends an empty item
      ++i;
      skipBlanks();
    }
  }
  return items;
}

std::u16string WriteCommaText(const std::vector<std::u16string>& items) {
  // Without this, the single empty item would be written as nothing, which parses to no items.
  if (items.size() == 1 && items[0].empty()) return u"\"\"";
  std::u16string out;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) out.push_back(u',');
    const auto& item = items[k];
    if (!NeedsQuotes(item)) {
      out += item;
      continue;
    }
    out.push_back(u'"');
    for (char16_t c : item) {
      if (c == u'"') out.push_back(u'"');
      out.push_back(c);
    }
    out.push_back(u'"');
  }
  return out;
}

std::u16string CommaItem(std::u16string_view text, std::size_t index) {
  auto items = ParseCommaText(text);
  return index < items.size() ? std::move(items[index]) : std::u16string();
}

}  // namespace zuvo::setup
