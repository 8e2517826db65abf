/*
 * Finds which of the given full image paths some running process executes. It walks one process
 * snapshot and compares each short executable name with the wanted paths' file names. Only a
 * process that matches is opened for limited query to read its full image path. Each wanted path
 * equal to that path, ignoring case, is added to the result once.
 */
#include "components/uninstaller/running_programs.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>

#include "common/win32/process_image.h"

namespace zuvo::setup {
namespace {

// Either slash kind ends the folder part. "C:\a\Zuvo.exe" gives "Zuvo.exe", and a path with no
// slash is its own name.
std::wstring NameOf(const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::vector<std::wstring> RunningImages(const std::vector<std::wstring>& images) {
  std::vector<std::wstring> found;
  if (images.empty()) return found;
  HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  for (BOOL more = ::Process32FirstW(snap, &pe); more; more = ::Process32NextW(snap, &pe)) {
    // The snapshot's short name first, so only candidates are opened.
    const auto named = std::find_if(images.begin(), images.end(),
                                    [&](const std::wstring& i) { return SamePathIgnoringCase(NameOf(i), pe.szExeFile); });
    if (named == images.end()) continue;
    HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pe.th32ProcessID);
    // A process that cannot be opened is skipped, so it is never reported as running.
    if (!p) continue;
    const std::wstring image = ProcessImagePath(p);
    ::CloseHandle(p);
    // An empty image path matches nothing. The none_of check keeps each wanted path at most once
    // when several processes run it.
    for (const auto& i : images)
      if (!image.empty() && SamePathIgnoringCase(image, i) &&
          std::none_of(found.begin(), found.end(), [&](const std::wstring& f) { return SamePathIgnoringCase(f, i); }))
        found.push_back(i);
  }
  ::CloseHandle(snap);
  return found;
}

}  // namespace zuvo::setup
