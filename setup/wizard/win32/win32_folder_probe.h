#pragma once
// The folder checks' view of the real file system.
#include "setup/wizard/folder_checks.h"

namespace zuvo::setup {

class Win32FolderProbe : public IFolderProbe {
 public:
  std::optional<bool> IsFolder(const std::u16string& path) override;
  // Creates and deletes a uniquely named file in the folder.
  bool CanCreateFileIn(const std::u16string& folder) override;
  // GetDiskFreeSpaceExW of the folder: its drive or share.
  std::optional<std::int64_t> FreeBytes(const std::u16string& folder) override;
};

}  // namespace zuvo::setup
