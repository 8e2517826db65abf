#pragma once
// The running program's own file name, whatever its length (the buffer grows
// until the name fits, so long paths are not cut at MAX_PATH).
#include <windows.h>

#include <string>
#include <vector>

namespace zuvo {

// Empty when the system cannot tell.
inline std::wstring ProgramFilePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return std::wstring(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zuvo
