#pragma once
// The Win32 half of the setup script's searches and folder creation.
#include <windows.h>

#include <string>
#include <vector>

#include "setup/script/compile_info.h"
#include "setup/script/install_search.h"
#include "setup/script/registry_path.h"
#include "setup/script/uninstall_log.h"

namespace zuvo::setup {

// The predefined key of a root name.
HKEY RootKey(RegistryRoot root);

// Reads the named text value of the search's key (opened, never created);
// empty when the key or value is missing or not text.
std::u16string FindInstallPathInRegistry(const TCOMPILE_INSSEARCH_PARMS& parms);

// Roots ("C:\") of the drives whose type is neither CD-ROM nor removable,
// in drive-letter order.
std::vector<std::u16string> FixedDriveRoots();

// FindFirstFileW/FindNextFileW listing ("*.*", all attributes).
class Win32SearchFileSystem : public ISearchFileSystem {
 public:
  std::vector<SearchDirEntry> List(const std::u16string& folder) override;
};

// GetFileAttributesW / CreateDirectoryW, for TCustomUnsLib::CreateDirs.
class Win32DirectoryMaker : public IDirectoryMaker {
 public:
  bool DirectoryExists(const std::u16string& path) override;
  bool MakeDirectory(const std::u16string& path) override;
};

// Environment variables through GetEnvironmentVariableW.
EnvLookup Win32Environment();

}  // namespace zuvo::setup
