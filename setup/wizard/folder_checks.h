#pragma once
// The checks of the folder pages, run on next from the edit box, over an
// injected view of the file system so every refusal is tested natively.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "setup/script/compile_info.h"
#include "setup/wizard/wizard_text.h"

namespace zuvo::setup {

class IFolderProbe {
 public:
  virtual ~IFolderProbe() = default;
  // nullopt: nothing there; true: a folder; false: a file.
  virtual std::optional<bool> IsFolder(const std::u16string& path) = 0;
  // Whether a probe file can be created (and removed) in an existing folder.
  virtual bool CanCreateFileIn(const std::u16string& folder) = 0;
  // Free bytes of the drive or share holding an existing folder, if known.
  virtual std::optional<std::int64_t> FreeBytes(const std::u16string& folder) = 0;
};

enum class FolderProblem { kNone, kNotAbsolute, kBadName, kNotInLog, kTooLong, kUnreachable };

struct FolderCheck {
  FolderProblem problem = FolderProblem::kNone;
  // Set when the known free space is below the needed size: ask yes/no.
  std::optional<std::int64_t> lowFreeBytes;
};

// The length limit: the folder plus the longest path written under it must
// stay below 260 characters.
inline constexpr std::size_t kMaxPath = 260;

// `logged`: the install records its paths in the uninstall log (GBK text), so
// a folder name GBK cannot hold is refused here rather than at install time.
FolderCheck CheckInstallFolder(std::u16string_view folder, std::size_t longestRelativePath, std::int64_t neededBytes, bool logged,
                               IFolderProbe& probe);

// Message text of a refusal ("065".."068", "085").
std::u16string FolderProblemText(FolderProblem problem, const TextSource& getText);
// "069" followed by both sizes under the labels "048" and "049".
std::u16string LowSpaceQuestion(std::int64_t needed, std::int64_t freeBytes, const TextSource& getText);

// The nearest existing ancestor of an absolute folder (itself when it
// exists); empty when not even the root exists. Used for the free space too.
std::u16string NearestExistingFolder(std::u16string_view folder, IFolderProbe& probe);
// Free-space text of the folder's drive or share; empty when unknown.
std::u16string DriveFreeText(std::u16string_view folder, IFolderProbe& probe);

// The start-menu folder: nested "A\B" and "" are allowed; a drive, a leading
// "\", a ".." piece or a reserved character is refused.
bool StartMenuFolderAcceptable(std::u16string_view folder);

// Whether the uninstall log can record a path under this folder.
bool FolderFitsUninstallLog(std::u16string_view folder);

// Longest path, relative to the install folder and with its leading "\",
// of any file or folder the install writes under the install folder.
std::size_t LongestInstalledRelativePath(const TCompileInfo& script, const EnvLookup& env);

}  // namespace zuvo::setup
