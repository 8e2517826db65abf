// Writes the skin tree (and the programs' icons) to disk.
#pragma once

#include <filesystem>
#include <string>

namespace skin {

// Paints and writes every file of the table under `programFolder`, turning
// "\" into the host's separator. A file whose bytes are unchanged is left
// alone so incremental builds stay quiet. Throws on any failure, including
// a painting that does not match the table's size.
void WriteSkinTree(const std::filesystem::path& programFolder);
void WriteAppIcons(const std::filesystem::path& folder);
// A plain-text list of the tree for tests on other platforms, one file a
// line: format, width, height, slices, cursor hot spot x and y, path.
void WriteManifest(const std::filesystem::path& file);
// One picture with every skin image and its name, for looking at the art.
void WriteContactSheet(const std::filesystem::path& file);

}  // namespace skin
