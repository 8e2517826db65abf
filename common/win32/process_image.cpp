/*
 * Reads a process's full image path with a buffer that grows, and compares paths ordinally without
 * regard to case.
 */
#include "common/win32/process_image.h"

#include <vector>

namespace zuvo {

std::wstring ProcessImagePath(HANDLE process) {
  std::vector<wchar_t> buffer(MAX_PATH);
  // The buffer doubles from MAX_PATH over at most six tries (260, 520, … 8320 units). Any error
  // other than a short buffer returns an empty path at once.
  for (int tries = 0; tries < 6; ++tries) {
    DWORD size = static_cast<DWORD>(buffer.size());
    if (::QueryFullProcessImageNameW(process, 0, buffer.data(), &size)) return std::wstring(buffer.data(), size);
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace zuvo
