// GBK conversion with the system's code page 936 converter. It works even
// where the ANSI code page is another one (1252 under a default Wine prefix).
#include <windows.h>

#include "setup/script/gbk.h"

namespace zuvo::setup::Gbk {
namespace {
constexpr UINT kCodePage = 936;
}

Expected<std::u16string> Decode(std::string_view gbk) {
  if (gbk.empty()) return std::u16string();
  if (gbk.size() > 0x7FFFFFFF) return FormatError{"the text is too long"};
  const int inLen = static_cast<int>(gbk.size());
  const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, gbk.data(), inLen, nullptr, 0);
  if (n <= 0) return FormatError{"the text is not valid GBK (code page 936)"};
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, gbk.data(), inLen, reinterpret_cast<wchar_t*>(out.data()), n) != n)
    return FormatError{"the text is not valid GBK (code page 936)"};
  return out;
}

Expected<std::string> Encode(std::u16string_view text) {
  if (text.empty()) return std::string();
  if (text.size() > 0x3FFFFFFF) return FormatError{"the text is too long"};
  const auto* in = reinterpret_cast<const wchar_t*>(text.data());
  const int inLen = static_cast<int>(text.size());
  // No best-fit mapping and a check of the default character: a character
  // GBK cannot hold is an error, never a silent "?".
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, in, inLen, nullptr, 0, nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return FormatError{"the text holds a character that GBK (code page 936) cannot hold"};
  std::string out(static_cast<std::size_t>(n), '\0');
  usedDefault = FALSE;
  if (WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, in, inLen, out.data(), n, nullptr, &usedDefault) != n || usedDefault)
    return FormatError{"the text holds a character that GBK (code page 936) cannot hold"};
  return out;
}

}  // namespace zuvo::setup::Gbk
