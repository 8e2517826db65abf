#pragma once
// Strict UTF-8 <-> UTF-16 conversion for portable code. UTF-16 text is held in
// std::u16string so it means the same on Linux (tests) and Windows, where the
// Win32 layer views it as wchar_t (see common/win32/wide.h).
#include <string>
#include <string_view>

namespace zuvo {

// Invalid UTF-8 bytes become U+FFFD; a lone surrogate in UTF-16 is written as
// its three-byte form (as Windows' converter does without strict flags).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// ASCII-only case folding: A-Z and a-z, nothing else (safe for any script).
char16_t AsciiLower(char16_t c);
std::u16string AsciiLowered(std::u16string_view s);
std::string AsciiLowered(std::string_view s);
bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);

// The value of one hexadecimal digit (either case), or -1 for any other unit.
int HexDigitValue(char16_t c);

}  // namespace zuvo
