#pragma once
// The setup script's side of loading: parsing the script bytes of the index,
// and pointing the script at the setup-time files' TEMP copies.
#include <span>
#include <string_view>
#include <vector>

#include "setup/payload/setup_file_plan.h"
#include "setup/script/compile_info.h"

namespace zuvo::setup {

// Parses the script; a damaged script is a PayloadError.
void ParseScriptBytes(TCompileInfo& script, std::span<const std::uint8_t> bytes);

// For each kind 2, 3 and 4 entry in script order: its install-folder field
// takes the old source; every setting whose value equals the old source
// (Latin letters without case) and, for kind 3, the component whose package
// file equals it exactly, take the new path; the source becomes the new
// path. Returns the plan to extract (folder ends in "\"); PayloadError for
// an unsafe name.
std::vector<PlannedSetupFile> RewriteSetupFiles(TCompileInfo& script, std::u16string_view folder);

}  // namespace zuvo::setup
