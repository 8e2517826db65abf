#pragma once
// Paths of the install: virtual folders of the script expanded against the
// choices and the environment, and the checks every target must pass.
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/compile_info.h"

namespace zuvo::setup {

// base without its trailing "\", then rest, with one "\" between them unless
// rest starts with one; an empty rest gives the base alone.
std::u16string JoinPath(std::u16string_view base, std::u16string_view rest);

// Virtual folder -> real path ("操作系统\默认安装文件夹\Skin" -> <install folder>\Skin).
// Prefixes compare without Latin case; anything else is returned unchanged.
std::u16string ExpandPath(std::u16string_view path, std::u16string_view installFolder, const EnvLookup& env);

// "X:\..." or "\\server\share[\...]": the only targets the install accepts.
bool IsAbsoluteTarget(std::u16string_view path);

// The install folder as the run uses it: no trailing "\" except on a drive root.
std::u16string NormalizeInstallFolder(std::u16string_view folder);

// Text before / after the last "\".
std::u16string FolderOfPath(std::u16string_view path);
std::u16string FileNameOfPath(std::u16string_view path);

// A shortcut or uninstaller name: no "\", "/", ":", "..", reserved or control
// characters, not empty, no trailing dot or blank.
bool IsSafeItemName(std::u16string_view name);

// The non-empty pieces between "\".
std::vector<std::u16string> SplitPathPieces(std::u16string_view path);

bool StartsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix);

}  // namespace zuvo::setup
