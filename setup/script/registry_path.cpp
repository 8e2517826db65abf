/*
 * Splits a backslash-separated registry key path into one of five predefined roots and the subkey
 * below it, and maps a root back to its full name. Both directions use kRoots. Root names match
 * without Latin case. The first remaining piece always takes the root position, so a name that
 * matches no entry leaves out.root unset by this function and is not part of the subkey.
 */
#include "setup/script/registry_path.h"

#include <vector>

#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

constexpr std::pair<std::u16string_view, RegistryRoot> kRoots[] = {
    {u"HKEY_CLASSES_ROOT", RegistryRoot::kClassesRoot},   {u"HKEY_CURRENT_USER", RegistryRoot::kCurrentUser},
    {u"HKEY_LOCAL_MACHINE", RegistryRoot::kLocalMachine}, {u"HKEY_USERS", RegistryRoot::kUsers},
    {u"HKEY_CURRENT_CONFIG", RegistryRoot::kCurrentConfig},
};

}  // namespace

RegistryKeyPath SplitRegistryKeyPath(std::u16string_view path, bool skipFirstPiece) {
  // The skipped piece is the text before the first "\", even when empty, so
  // "\HKEY_LOCAL_MACHINE\X" keeps its root.
  if (skipFirstPiece) {
    const std::size_t cut = path.find(u'\\');
    path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut + 1);
    skipFirstPiece = false;
  }
  std::vector<std::u16string_view> pieces;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) pieces.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  RegistryKeyPath out;
  std::size_t next = skipFirstPiece ? 1 : 0;
  if (next < pieces.size()) {
    for (const auto& [name, root] : kRoots)
      if (EqualsIgnoreAsciiCase(pieces[next], name)) out.root = root;
    ++next;
  }
  for (std::size_t i = next; i < pieces.size(); ++i) {
    if (!out.subkey.empty()) out.subkey.push_back(u'\\');
    out.subkey.append(pieces[i]);
  }
  return out;
}

std::u16string_view RegistryRootName(RegistryRoot root) {
  for (const auto& [name, r] : kRoots)
    if (r == root) return name;
  return {};
}

}  // namespace zuvo::setup
