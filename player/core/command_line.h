#pragma once
// The player's command line: everything after the program name is one
// address, taken whole.
#include <string>
#include <string_view>

namespace zuvo::player {

// Skips the program token (quoted up to its closing quote, else up to the
// first blank or tab) and the blanks and tabs after it; the rest is the
// address with its inner and trailing blanks and any quotes inside it. One
// pair of quotes enclosing the whole rest (and no other quote) is removed:
// Wine adds it when an argument with blanks comes from a Unix shell. A rest
// of only blanks is empty.
std::u16string GameUrlFromCommandLine(std::u16string_view commandLine);

// True for "" and for text of blanks and tabs only.
bool IsBlank(std::u16string_view text);

}  // namespace zuvo::player
