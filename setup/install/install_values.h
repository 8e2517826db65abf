#pragma once
// The data side of the install: registry records turned into what the
// registry receives, hexadecimal texts, placeholders, byte sizes and the
// case-blind text splitter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/compile_info.h"
#include "setup/script/registry_path.h"

namespace zuvo::setup {

// Each 0-9, a-f, A-F is a digit; any other character counts as a 0 digit;
// most significant first (wraps past 64 bits).
std::int64_t HexToInt64(std::u16string_view hex);
// Digit pairs, one byte each; an odd length gets a "0" appended.
std::vector<std::uint8_t> HexToBytes(std::u16string_view hex);
// The first placeholder found ("[安装文件夹]" before "[Windwos]", Latin case
// ignored) has its first occurrence replaced. A folder ending in "\" (a drive
// root) takes the place of a "\" that follows the placeholder.
std::u16string ExpandValue(std::u16string_view data, std::u16string_view installFolder, const EnvLookup& env);

enum class RegWriteKind { kKeyOnly, kText, kDword, kBinary };

// One registry record as written: key, value and data.
struct RegistryWrite {
  RegistryRoot root = RegistryRoot::kCurrentUser;
  std::u16string subkey;
  std::u16string valueName;  // empty with defaultValue for "@" of a text record
  bool defaultValue = false;
  RegWriteKind kind = RegWriteKind::kKeyOnly;
  std::u16string text;
  std::uint32_t dword = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const RegistryWrite&) const = default;
};

RegistryWrite EncodeRegistryRecord(const TCOMPILE_REG_DATA& record, std::u16string_view installFolder, const EnvLookup& env);

// "0.00" with "." and a unit: Byte up to 1024, then KB, MB, GB when the count
// exceeds 1024, 1048576, 1073741824.
std::u16string FormatByteSize(std::int64_t bytes);

// The text cut at every delimiter (found ignoring Latin case); non-empty
// pieces in order.
std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view delimiter);

}  // namespace zuvo::setup
