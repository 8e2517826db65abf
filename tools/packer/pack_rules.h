#pragma once
// What the installer relies on and the packer therefore refuses to break.
#include <string>
#include <vector>

#include "setup/payload/payload_format.h"
#include "setup/script/compile_info.h"
#include "tools/packer/manifest.h"

namespace zuvo::pack {

struct RuleInput {
  const setup::TCompileInfo& script;
  const Manifest& manifest;
  setup::ChunkCoding coding;
  bool hasUninstallerImage;
  bool hasCodecImage;
};

// Every broken rule, one message each (empty = all kept).
std::vector<std::string> CheckPackRules(const RuleInput& input);

}  // namespace zuvo::pack
