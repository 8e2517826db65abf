#pragma once
// The setup script's records. Text fields hold the decoded UTF-16 text; the
// script stores them as u32 byte length + GBK bytes, no terminator.
//
// SetupScript layout (integers little-endian):
//   0    ScriptHeader, 836 bytes:
//          0   u32 format word (6)      4 u32 (0)
//          8   settings   count, offset, byte size
//          20  files      count, offset, byte size
//          32  registry   count, offset, byte size
//          44  shortcuts  count, offset, byte size
//          56  components count, offset, byte size
//          68  short string (length byte + 255 bytes), reserved
//          324 short string, reserved
//          580 short string: Uninstall key name (GUID text without braces)
//   then the five lists at their offsets (counted from the script start),
//   each a packed run of records in the field order below (no alignment).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zuvo::setup {

inline constexpr std::uint32_t kScriptFormatWord = 6;
inline constexpr std::size_t kScriptHeaderSize = 836;
inline constexpr std::size_t kShortStringSize = 256;  // length byte + 255 bytes

using ShortString = std::array<std::uint8_t, kShortStringSize>;

struct ScriptListInfo {
  std::uint32_t count = 0;
  std::uint32_t offset = 0;
  std::uint32_t byteSize = 0;
};

enum ScriptList : int { kSettingsList = 0, kFilesList, kRegistryList, kShortcutsList, kComponentsList, kScriptListCount };

struct ScriptHeader {
  std::uint32_t formatWord = kScriptFormatWord;
  std::uint32_t word4 = 0;
  std::array<ScriptListInfo, kScriptListCount> lists{};
  ShortString reserved1{};
  ShortString reserved2{};
  ShortString uninstallKey{};  // raw GBK short string; see TCompileInfo::GetUninstallKeyName
};

// Setting types.
inline constexpr std::uint8_t kSettingGlobal = 0;       // section ""
inline constexpr std::uint8_t kSettingPage = 1;         // section = page caption
inline constexpr std::uint8_t kSettingCompile = 2;      // section "Compile"
inline constexpr std::uint8_t kSettingPageEnabled = 3;  // section = page caption, key = value = ""

// Settings record; file order: section, key, value, type (u8).
struct TCOMPILE_INFO_DATA {
  std::u16string section;
  std::uint8_t type = kSettingGlobal;
  std::u16string key;
  std::u16string value;
};

// File kinds.
inline constexpr std::uint8_t kFileKindFile = 0;
inline constexpr std::uint8_t kFileKindDirectory = 1;
inline constexpr std::uint8_t kFileKindSetupResource = 2;  // picture, agreement, read-me, music -> TEMP
inline constexpr std::uint8_t kFileKindComponent = 3;      // component package -> TEMP
inline constexpr std::uint8_t kFileKindLanguage = 4;       // language file -> TEMP

// File flags (other bits are ignored).
inline constexpr std::uint16_t kFileFlagRunAtStartup = 0x0001;
inline constexpr std::uint16_t kFileFlagInstall = 0x0004;
inline constexpr std::uint16_t kFileFlagRegisterServer = 0x0008;
inline constexpr std::uint16_t kFileFlagSelfRegister = 0x0010;
inline constexpr std::uint16_t kFileFlagRunAfterCopy = 0x0020;
inline constexpr std::uint16_t kFileFlagReadOnly = 0x0100;
inline constexpr std::uint16_t kFileFlagHidden = 0x0200;
inline constexpr std::uint16_t kFileFlagRegistryFile = 0x0400;
// Ours: installed only when no file of that name exists, so a reinstall keeps
// the user's data; the kept file is still recorded.
inline constexpr std::uint16_t kFileFlagKeep = 0x0800;

inline constexpr std::int64_t kDirectorySize = -1;

// File record; file order = this order:
// u32 id, source, install folder, OS filter, i64 size, f64 file time, u8 kind, u16 flags.
struct TCOMPILE_FILE_DATA {
  std::uint32_t id = 0;
  std::u16string source;         // packer's path; only its file name is installed
  std::u16string installFolder;  // virtual-folder text (操作系统\默认安装文件夹\...)
  std::u16string osFilter;       // empty = every system, else must contain "major.minor"
  std::int64_t size = 0;         // -1 for a directory
  double fileTime = 0.0;         // OLE date, local time
  std::uint8_t kind = kFileKindFile;
  std::uint16_t flags = 0;
};

// Registry value types.
inline constexpr std::uint8_t kRegText = 0;    // text with "[安装文件夹]" / "[Windwos]"
inline constexpr std::uint8_t kRegDword = 1;   // hexadecimal text
inline constexpr std::uint8_t kRegBinary = 2;  // hexadecimal digit pairs

// Registry record; file order: key path, value name, data, unused, u8 type.
struct TCOMPILE_REG_DATA {
  std::u16string keyPath;    // <first piece, skipped>\<root>\<subkey>
  std::u16string valueName;  // "@" = default value (type 0); "" = create the key only
  std::u16string data;
  std::u16string unused;
  std::uint8_t type = kRegText;
};

// Shortcut types.
inline constexpr std::uint8_t kShortcutLink = 0;
inline constexpr std::uint8_t kShortcutUrl = 1;
inline constexpr std::uint8_t kShortcutLinkIfTarget = 2;

// Shortcut record; file order: location, name, target, arguments,
// description, icon, u8 type.
struct TCOMPILE_SHOTCUT_DATA {
  std::u16string location;  // 开始菜单 / 桌面 / 快速启动栏, optionally + "\sub"
  std::u16string name;
  std::u16string target;
  std::uint8_t type = kShortcutLink;
  std::u16string arguments;
  std::u16string description;
  std::u16string icon;
};

// Component phases.
inline constexpr std::uint8_t kComponentBeforeFiles = 0;
inline constexpr std::uint8_t kComponentAfterFiles = 1;

// Component record; file order: name, unused text, package file, detection
// key path, detection value name, two unused strings, u8 phase, u32 size.
struct TCOMPILE_COMPONENT_DATA {
  std::u16string name;
  std::uint32_t size = 0;
  std::u16string unusedText;
  std::u16string packageFile;
  std::uint8_t phase = kComponentBeforeFiles;
  std::u16string detectKeyPath;  // <root>\<subkey>, no skipped first piece
  std::u16string detectValueName;
  std::u16string unused1;
  std::u16string unused2;
};

// The install-folder search, from 安装文件夹 / 自动定位默认安装路径.
struct TCOMPILE_INSSEARCH_PARMS {
  std::u16string keyPath;    // <root>\<subkey>
  std::u16string valueName;
  bool showMessage = false;  // when nothing is found
  bool quit = false;         // when nothing is found
  std::u16string message;
  bool searchDrives = false;
  bool ownFolderFirst = false;
  std::vector<std::u16string> fileNames;
};

}  // namespace zuvo::setup
