#pragma once
// Game names from portal links become file names ("Jpgs\<name>.jpg",
// "Games\<name>.swf"), so a name must be a plain file name that stays inside
// its folder. Stricter than the downloader's naming: a bad name is refused,
// never mended, because the name is also the catalogue key.
#include <string_view>

#include "zuvo/safe_file_name.h"

namespace zuvo::client {

inline constexpr std::size_t kMaxGameNameLength = kMaxSafeFileNameLength;

// Refused: empty, "." and "..", any of \ / : * ? " < > | or a control
// character, a device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-9,
// LPT1-9, COM and LPT with superscript 1-3, in any case,
// also with an extension), a trailing dot or blank, more than 200 units.
// Blanks, apostrophes and non-ASCII names are fine.
[[nodiscard]] bool IsValidGameName(std::u16string_view name);

// True when `path` is `folder` (ending in "\") followed by one plain file
// name: no further separator, no "..". Compared without regard to ASCII case.
[[nodiscard]] bool IsDirectlyInside(std::u16string_view folder, std::u16string_view path);

}  // namespace zuvo::client
