#pragma once
// Where the setup-time files (pictures, documents, music, component packages,
// the language file) go in TEMP: one folder, one safe and unique name each.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::setup {

// The file-name part of a payload path: the text after the last "\", "/" or
// ":". Throws PayloadError when it is empty, "." or "..", ends in a dot or a
// blank, holds <>:"|?* or a control character, or is a device name (CON,
// NUL, COM1, ..., also with blanks or dots before the extension, "nul .txt"):
// such a name could leave its folder or open a device. The packer checks
// installed names with the same rule.
std::u16string SafeFileName(std::u16string_view payloadPath);

struct SetupFileEntry {
  std::uint32_t id = 0;
  std::u16string source;  // the path as the script stores it
  std::int64_t size = 0;  // from the script: what its data must decode to
};

struct PlannedSetupFile {
  std::uint32_t id = 0;
  std::u16string oldSource;
  std::u16string newPath;  // folder + unique file name
  std::int64_t size = 0;
};

// folder ends in "\". Names are compared ignoring Latin letter case; a name
// already taken gets the entry's id in front ("7_readme.txt"), so two entries
// never overwrite each other. Linear in the number of entries, however they
// repeat; nameProbes (may be null) counts the names tried, for tests.
std::vector<PlannedSetupFile> PlanSetupFiles(std::span<const SetupFileEntry> entries, std::u16string_view folder,
                                             std::uint64_t* nameProbes = nullptr);

}  // namespace zuvo::setup
