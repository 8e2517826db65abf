#pragma once
// The disk half of the install-folder search, over an injected file system:
// a depth-first walk that stops at the first folder holding an entry with one
// of the wanted names (Latin letters compared without case).
#include <functional>
#include <string>
#include <vector>

#include "setup/script/script_records.h"

namespace zuvo::setup {

struct SearchDirEntry {
  std::u16string name;
  bool isDirectory = false;
  bool isReparsePoint = false;  // junction or symbolic link: not descended
};

class ISearchFileSystem {
 public:
  virtual ~ISearchFileSystem() = default;
  // Entries of `folder` ("*.*", all attributes), in listing order; "." and
  // ".." may be included (they are skipped).
  virtual std::vector<SearchDirEntry> List(const std::u16string& folder) = 0;
};

// Called with the full path of every visited entry.
using SearchProgress = std::function<void(const std::u16string& path)>;

// SearchFileInDir: the folder (trailing "\" removed) where the walk first
// meets a wanted name; empty when none. Reparse-point folders are not
// entered, and an explicit stack replaces recursion, so link loops and deep
// trees cannot exhaust the stack.
std::u16string SearchFileInDir(const std::u16string& folder, const std::vector<std::u16string>& names, ISearchFileSystem& fs,
                               const SearchProgress& progress);

// FindInstallPathOnDisk: the setup's own folder first when asked, then each
// of `fixedDriveRoots` (e.g. "C:\") in order. The folder page calls it only
// when the search-drives flag is set.
std::u16string FindInstallPathOnDisk(const TCOMPILE_INSSEARCH_PARMS& parms, const std::u16string& setupFolder,
                                     const std::vector<std::u16string>& fixedDriveRoots, ISearchFileSystem& fs,
                                     const SearchProgress& progress);

}  // namespace zuvo::setup
