#pragma once
// Registry key paths of the setup script: "<root>\<subkey>" (component
// detection keys, the install-folder search) or "<any>\<root>\<subkey>"
// (registry records, whose first piece is skipped). The root piece is one of
// the five root names, compared without Latin case; when it is none of them
// HKEY_CURRENT_USER is used and the piece is still dropped.
#include <string>
#include <string_view>

namespace zuvo::setup {

enum class RegistryRoot { kClassesRoot, kCurrentUser, kLocalMachine, kUsers, kCurrentConfig };

struct RegistryKeyPath {
  RegistryRoot root = RegistryRoot::kCurrentUser;
  std::u16string subkey;  // pieces joined with "\", empty pieces dropped
};

// `skipFirstPiece` for registry records of the script.
RegistryKeyPath SplitRegistryKeyPath(std::u16string_view path, bool skipFirstPiece);

// "HKEY_LOCAL_MACHINE" etc.
std::u16string_view RegistryRootName(RegistryRoot root);

}  // namespace zuvo::setup
