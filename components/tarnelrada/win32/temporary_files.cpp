/*
 * Keeps, in one process-wide multiset under one mutex, the case-folded names of the temporary
 * files this process's transfers use, and sweeps a folder of hidden matching files not among them.
 * A LiveTemporaryFile adds its name when built and removes one copy when destroyed, so two
 * transfers sharing a name keep it live until both end.
 */
#include "components/tarnelrada/win32/temporary_files.h"

#include <windows.h>

#include <mutex>
#include <set>

#include "components/tarnelrada/core/rada_naming.h"
#include "wide.h"

namespace tarnelrada {
namespace {

// Lower-cased names: the file system compares them without case.
std::u16string Folded(std::u16string name) {
  // Folds only ASCII letters: "ABc" becomes "abc", and other characters pass unchanged.
  for (char16_t& c : name)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return name;
}

std::mutex& LiveMutex() {
  static std::mutex mutex;
  return mutex;
}

std::multiset<std::u16string>& LiveNames() {
  static std::multiset<std::u16string> names;
  return names;
}

bool IsLive(const std::u16string& name) {
  std::lock_guard lock(LiveMutex());
  return LiveNames().count(Folded(name)) > 0;
}

}  // namespace

LiveTemporaryFile::LiveTemporaryFile(std::u16string name) : name_(Folded(std::move(name))) {
  std::lock_guard lock(LiveMutex());
  LiveNames().insert(name_);
}

LiveTemporaryFile::~LiveTemporaryFile() {
  std::lock_guard lock(LiveMutex());
  auto it = LiveNames().find(name_);
  // Erasing by iterator drops a single entry, not every duplicate of the name.
  if (it != LiveNames().end()) LiveNames().erase(it);
}

void RemoveStaleTemporaryFiles(const std::u16string& folder) {
  if (folder.empty()) return;
  const std::wstring pattern = zuvo::ToWide(JoinTargetPath(folder, u"~rada*.tmp"));
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string name = zuvo::FromWide(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ||
        !IsTemporaryFileName(name) || IsLive(name))
      continue;
    const std::wstring path = zuvo::ToWide(JoinTargetPath(folder, name));
    ::SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_HIDDEN & ~FILE_ATTRIBUTE_READONLY);
    // When the delete fails, the file's original attributes are put back, so a file still open
    // elsewhere stays hidden.
    if (!::DeleteFileW(path.c_str())) ::SetFileAttributesW(path.c_str(), found.dwFileAttributes);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace tarnelrada
