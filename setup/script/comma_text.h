#pragma once
// Comma text: the one form of every comma list in the setup script (finish
// options, 多语言包, 自动定位默认安装路径 and its inner file list, the chosen
// components). Items are separated by "," and also by blanks outside double
// quotes; a quoted item keeps its blanks and commas, with "" for a quote.
// An empty item between two commas is kept ("a,,b" has three items).
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::setup {

std::vector<std::u16string> ParseCommaText(std::u16string_view text);

// Quotes every item holding a comma, a blank or control character, or a
// double quote, so ParseCommaText gives the same items back. A single empty
// item is written as "" so that it survives.
std::u16string WriteCommaText(const std::vector<std::u16string>& items);

// Item `index` of the comma text, or empty when there are fewer items.
std::u16string CommaItem(std::u16string_view text, std::size_t index);

}  // namespace zuvo::setup
