#pragma once
// The packer's manifest: a UTF-8 text naming the product, its files and
// folders, registry values, shortcuts, components, settings, pages and
// language file (format in tools/packer/README.md).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/expected.h"
#include "setup/script/script_records.h"

namespace zuvo::pack {

struct ManifestFile {
  std::uint8_t kind = setup::kFileKindFile;
  std::filesystem::path localPath;  // absolute; empty for a directory
  std::u16string source;            // as written into the script ("\" separators)
  std::u16string installFolder;
  std::u16string osFilter;
  std::uint16_t flags = 0;
  int line = 0;
};

struct ManifestImages {
  std::filesystem::path uninstaller;
  std::filesystem::path codec;
  std::filesystem::path music;
  std::filesystem::path sevenZip;
  int uninstallerLine = 0, codecLine = 0, musicLine = 0, sevenZipLine = 0;  // 0: not in the manifest
};

struct Manifest {
  std::u16string uninstallKey;                     // GUID text, no braces
  int uninstallKeyLine = 0;
  std::vector<setup::TCOMPILE_INFO_DATA> settings;  // in manifest order
  std::vector<int> settingLines;
  std::vector<ManifestFile> files;
  std::vector<setup::TCOMPILE_REG_DATA> registry;
  std::vector<int> registryLines;
  std::vector<setup::TCOMPILE_SHOTCUT_DATA> shortcuts;
  std::vector<int> shortcutLines;
  std::vector<setup::TCOMPILE_COMPONENT_DATA> components;
  std::vector<int> componentLines;
  std::vector<std::u16string> pages;  // enabled pages, in order
  ManifestImages images;
};

// The headless variant of a manifest: every [page X] counts as
// [settings X] (its settings kept, the page not shown), and the loading
// window, the background picture and the language choice are dropped, so
// one manifest feeds both the wizard and the direct install.
struct ManifestOptions {
  bool headless = false;
};

// Paths are resolved against baseDir. Errors name the line.
[[nodiscard]] setup::Expected<Manifest> ParseManifest(std::string_view text, const std::filesystem::path& baseDir,
                                                      const ManifestOptions& options = {});

// "a/b\c" -> "a\b\c": the form sources and references take in the script.
std::u16string ScriptPath(std::u16string_view text);

}  // namespace zuvo::pack
