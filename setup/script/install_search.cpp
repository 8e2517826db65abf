/*
 * Searches folder trees for the first entry whose name matches a wanted name, ignoring ASCII case,
 * and returns the folder holding it. SearchFileInDir walks depth first with an explicit stack of
 * frames, each holding a folder's listing and the index of its next entry. FindInstallPathOnDisk
 * optionally tries the setup folder first, then each drive root in order, and stops at the first
 * hit.
 */
#include "setup/script/install_search.h"

#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

bool IsWanted(const std::u16string& name, const std::vector<std::u16string>& names) {
  for (const auto& n : names)
    if (EqualsIgnoreAsciiCase(name, n)) return true;
  return false;
}

struct Frame {
  std::u16string folder;
  std::vector<SearchDirEntry> entries;
  std::size_t next = 0;
};

}  // namespace

std::u16string SearchFileInDir(const std::u16string& folder, const std::vector<std::u16string>& names, ISearchFileSystem& fs,
                               const SearchProgress& progress) {
  std::u16string root = folder;
  while (!root.empty() && root.back() == u'\\') root.pop_back();
  std::vector<Frame> stack;
  // Trailing separators are stripped so that joined paths get one "\"; "C:\" is listed as "C:\"
  // and yields paths like "C:\Windows".
  stack.push_back(Frame{root, fs.List(root + u"\\"), 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.entries.size()) {
      stack.pop_back();
      continue;
    }
    // The entry is copied and the path is built before any push_back, since a push can reallocate
    // the stack and leave top dangling.
    const SearchDirEntry entry = top.entries[top.next++];
    if (entry.name.empty() || entry.name == u"." || entry.name == u"..") continue;
    const std::u16string path = top.folder + u"\\" + entry.name;
    if (progress) progress(path);
    // This test runs before the directory check, so a folder with a wanted name matches too. The
    // result is the folder that holds the match.
    if (IsWanted(entry.name, names)) return top.folder;
    // Reparse points are listed and matched but never entered.
    if (entry.isDirectory && !entry.isReparsePoint) {
      auto children = fs.List(path + u"\\");
      stack.push_back(Frame{path, std::move(children), 0});
    }
  }
  return {};
}

std::u16string FindInstallPathOnDisk(const TCOMPILE_INSSEARCH_PARMS& parms, const std::u16string& setupFolder,
                                     const std::vector<std::u16string>& fixedDriveRoots, ISearchFileSystem& fs,
                                     const SearchProgress& progress) {
  if (parms.fileNames.empty()) return {};
  if (parms.ownFolderFirst) {
    auto found = SearchFileInDir(setupFolder, parms.fileNames, fs, progress);
    if (!found.empty()) return found;
  }
  for (const auto& root : fixedDriveRoots) {
    auto found = SearchFileInDir(root, parms.fileNames, fs, progress);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace zuvo::setup
