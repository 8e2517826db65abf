// GBK decoding on Windows: the system's code page 936 converter (present
// under Wine whatever the prefix's ANSI code page is).
#include <windows.h>

#include "platform/browser/core/charset.h"

namespace zuvo::browser {

std::u16string DecodeGbk(std::string_view bytes) {
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int length = ::MultiByteToWideChar(936, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::u16string out(static_cast<std::size_t>(length), u'\0');
  ::MultiByteToWideChar(936, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()), length);
  return out;
}

}  // namespace zuvo::browser
