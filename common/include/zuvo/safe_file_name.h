#pragma once
// The one rule for a name that becomes a file inside one of the program's
// folders ("Games", "Jpgs"): the downloader names what it saves by it, and
// the client reads a game's thumbnail only when the name passes it. Names
// come from portal pages, so they must not climb out of the folder or open a
// device.
#include <cstddef>
#include <string_view>

namespace zuvo {

inline constexpr std::size_t kMaxSafeFileNameLength = 200;

// "\", "/" and the characters Windows forbids in a name (< > : " | * ? and
// the controls below 0x20).
[[nodiscard]] bool IsForbiddenInFileName(char16_t c);

// True when `name` can be used as it stands as one file name: not empty, at
// most kMaxSafeFileNameLength units, no forbidden character, no trailing dot
// or blank (Windows would drop them, so "." and ".." fail too), and no device
// name before the first dot, whatever follows ("CON", "nul.jpg", "con .txt",
// "CONIN$", "CONOUT$", "COM1" to "COM9", "LPT1" to "LPT9", "COM¹" to "COM³"
// and "LPT¹" to "LPT³" with superscript digits, any case).
[[nodiscard]] bool IsSafeFileName(std::u16string_view name);

}  // namespace zuvo
