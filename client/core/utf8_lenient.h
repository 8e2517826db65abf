#pragma once
// The SQLite layer's lenient UTF-8 decoder for column texts. The lead byte alone
// gives the sequence length (<0xC0: 1, C0-DF: 2, E0-EF: 3, F0-F7: 4, F8-FB: 5,
// FC-FF: 6); continuation bytes are not checked; a sequence cut short by the
// end gives "?" and decoding stops there.
// Code points above U+FFFF up to U+10FFFF become a surrogate pair; larger ones
// (only 5- and 6-byte or oversized 4-byte forms) become U+FFFD.
#include <string>
#include <string_view>

namespace zuvo::client {

std::u16string Utf8BytesToStr(std::string_view bytes);

// The bytes up to the first NUL; a null pointer gives the empty text.
std::u16string Utf8PtrToBytes(const char* text);

// UTF-16 -> UTF-8 for the SQLite calls (no NUL appended here).
std::string StrToUtf8(std::u16string_view text);

}  // namespace zuvo::client
