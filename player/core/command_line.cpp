/*
 * Turns a raw Windows command line into the game address. It skips the program token and its
 * trailing blanks, keeps the rest whole, and strips only one quote pair that encloses all of it.
 */
#include "player/core/command_line.h"

namespace zuvo::player {

namespace {
bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

bool IsBlank(std::u16string_view text) {
  for (char16_t c : text)
    if (!IsSeparator(c)) return false;
  return true;
}

std::u16string GameUrlFromCommandLine(std::u16string_view commandLine) {
  size_t pos = 0;
  // If the opening quote never closes, the whole line is the program and the result is empty. For
  // `"x.exe"  "a b"` the rest is `"a b"`.
  if (!commandLine.empty() && commandLine[0] == u'"') {
    const size_t close = commandLine.find(u'"', 1);
    pos = close == std::u16string_view::npos ? commandLine.size() : close + 1;
  } else {
    while (pos < commandLine.size() && !IsSeparator(commandLine[pos])) ++pos;
  }
  while (pos < commandLine.size() && IsSeparator(commandLine[pos])) ++pos;
  std::u16string_view rest = commandLine.substr(pos);
  if (IsBlank(rest)) return {};
  // `"a b"` becomes `a b`. `"a"b"` has a quote inside, so it is kept as written.
  if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"' &&
      rest.substr(1, rest.size() - 2).find(u'"') == std::u16string_view::npos)
    rest = rest.substr(1, rest.size() - 2);
  return std::u16string(rest);
}

}  // namespace zuvo::player
