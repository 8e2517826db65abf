#pragma once
// Where installed entries land, resolved as the installer expands virtual
// folders and compared as Windows compares paths, so the packer can refuse
// two entries with one target and paths Windows cannot create.
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::pack {

// Windows' limits without the "\\?\" prefix: a file path below MAX_PATH (260
// with its terminator), a folder path short enough to hold an 8.3 name.
inline constexpr std::size_t kMaxFilePathChars = 259;
inline constexpr std::size_t kMaxFolderPathChars = 247;
inline constexpr std::size_t kMaxNameChars = 255;

struct ResolvedFolder {
  std::u16string key;                 // root tag + upper-cased pieces: equal keys = one folder on Windows
  std::u16string typical;             // the folder on a typical system (for lengths and messages)
  std::vector<std::u16string> pieces;  // of `typical`, as Windows keeps them
};

// Expands a virtual folder ("操作系统\默认安装文件夹\Games", "指定安装位置\D:\x", ...)
// by the installer's prefix table. Pieces are split at "\" and "/", empty and
// "." pieces dropped, ".." applied, trailing dots and blanks removed (Windows
// drops them). The default install folder stands for "操作系统\默认安装文件夹";
// other roots take short typical values ("C:\Program Files", "C:\Windows").
ResolvedFolder ResolveInstallFolder(std::u16string_view virtualFolder, std::u16string_view defaultInstallFolder);

// The typical value of an environment variable the installer expands.
std::u16string TypicalEnvironment(std::u16string_view name);

// Upper case as Windows compares file names (Unicode simple case mapping,
// not only Latin letters).
std::u16string WindowsUpper(std::u16string_view text);

}  // namespace zuvo::pack
