#pragma once
// The text of a DDE execute request: the client sends UTF-8; another ANSI
// sender sends its code page, decoded by the caller's converter.
#include <functional>
#include <string>
#include <string_view>

namespace zuvo::player {

using AnsiDecoder = std::function<std::u16string(std::string_view)>;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The bytes up to the first NUL, as UTF-8 when they are valid UTF-8, else
// through `ansi`.
std::u16string DecodeDdeCommand(std::string_view bytes, const AnsiDecoder& ansi);

}  // namespace zuvo::player
