#pragma once
// Views between the portable UTF-16 type (std::u16string) and the wide
// strings of the Win32 API; on Windows both are 16-bit units.
#include <string>
#include <string_view>

namespace zuvo {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 layer only");

inline std::wstring ToWide(std::u16string_view s) { return std::wstring(reinterpret_cast<const wchar_t*>(s.data()), s.size()); }
inline std::u16string FromWide(std::wstring_view s) { return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.size()); }

}  // namespace zuvo
