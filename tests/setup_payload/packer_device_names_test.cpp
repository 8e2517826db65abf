// The packer refuses installed and setup-time names that Windows opens as a
// device, by the same rule the installer's reader applies.
#include <gtest/gtest.h>

#include <string>

#include "tools/packer/pack_rules.h"
#include "zuvo/utf.h"

namespace zuvo::pack {
namespace {

std::vector<std::string> RulesFor(const std::u16string& source, std::uint8_t kind) {
  setup::TCompileInfo script;
  setup::TCOMPILE_FILE_DATA f;
  f.id = 1;
  f.source = source;
  f.installFolder = u"操作系统\\默认安装文件夹";
  f.kind = kind;
  f.flags = setup::kFileFlagInstall;
  f.size = 1;
  script.Files().push_back(f);
  Manifest manifest;
  manifest.files.push_back({kind, "/tmp/x", source, f.installFolder, {}, f.flags, 12});
  return CheckPackRules({script, manifest, setup::ChunkCoding::Zlib, false, false});
}

bool NamesDevice(const std::vector<std::string>& errors) {
  for (const std::string& e : errors)
    if (e.find("line 12") != std::string::npos && e.find("device name") != std::string::npos) return true;
  return false;
}

TEST(PackerDeviceNames, ABlankBeforeTheExtensionIsStillADevice) {
  for (const char16_t* name : {u"con .txt", u"nul .txt", u"lpt1 .log", u"docs\\AUX  .ini", u"com3..dat"}) {
    SCOPED_TRACE(Utf16ToUtf8(name));
    EXPECT_TRUE(NamesDevice(RulesFor(name, setup::kFileKindFile)));
    EXPECT_TRUE(NamesDevice(RulesFor(name, setup::kFileKindSetupResource)));
  }
  // "console" begins with "con" but is no device, so the rule must match whole names, not
  // prefixes.
  EXPECT_FALSE(NamesDevice(RulesFor(u"console .txt", setup::kFileKindFile)));
}

}  // namespace
}  // namespace zuvo::pack
