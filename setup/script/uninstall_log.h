#pragma once
// The uninstall log (<uninstaller>.log beside <uninstaller>.exe) and the
// recorder that fills it during the install (TCustomUnsLib).
//
// Layout, integers little-endian, text GBK:
//   0    256  product name: length byte + up to 255 bytes
//   256  256  Uninstall key name: length byte + up to 255 bytes
//   512  u32  file list: offset in the body, byte size, record count
//   524  u32  registry list: offset, byte size, record count
//   536  u32  extra data: offset, byte size
//   544  u32  n = byte length of the compressed body
//   548  n    body, one zlib stream (level 9):
//             file records  u32 len, path, u8 kind, u16 flags
//             reg records   u32 len, key path, u32 len, value name
//             extra data
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/expected.h"

namespace zuvo::setup {

inline constexpr std::size_t kUninstallLogHeaderSize = 548;  // header incl. the body length word

inline constexpr std::uint8_t kUnsKindFile = 0;    // file or shortcut written
inline constexpr std::uint8_t kUnsKindFolder = 1;  // folder created

struct TUNS_FILE_DATA {
  std::u16string path;
  std::uint8_t kind = kUnsKindFile;
  std::uint16_t flags = 0;  // the file entry's flags; 0 for shortcuts and folders
  bool operator==(const TUNS_FILE_DATA&) const = default;
};

struct TUNS_REG_DATA {
  std::u16string keyPath;    // as in the script: first piece, root, subkey
  std::u16string valueName;  // as in the script; "@" = default value
  bool operator==(const TUNS_REG_DATA&) const = default;
};

struct UninstallLog {
  std::u16string productName;  // at most 255 GBK bytes are stored
  std::u16string keyName;
  std::vector<TUNS_FILE_DATA> files;
  std::vector<TUNS_REG_DATA> regValues;
  std::vector<std::uint8_t> extra;
};

// Fails when a text cannot be written in GBK. Names longer than 255 bytes are
// cut at the last whole character.
[[nodiscard]] Expected<std::vector<std::uint8_t>> EncodeUninstallLog(const UninstallLog& log);
// A name as the header holds it once written and read back (cut as above),
// so a reader can compare a whole name with the header's.
[[nodiscard]] Expected<std::u16string> HeaderNameAsStored(std::u16string_view name);
// Checks every offset, size, count and length against the data; the body
// may not inflate beyond 256 MiB.
[[nodiscard]] Expected<UninstallLog> DecodeUninstallLog(std::span<const std::uint8_t> bytes);

// Folder access for CreateDirs (the real file system, or a fake in tests).
class IDirectoryMaker {
 public:
  virtual ~IDirectoryMaker() = default;
  virtual bool DirectoryExists(const std::u16string& path) = 0;
  // Creates one folder whose parent exists.
  virtual bool MakeDirectory(const std::u16string& path) = 0;
};

// The recorder. Records stand in recording order.
class TCustomUnsLib {
 public:
  // Fails (and records nothing) when the path cannot be written in GBK: the
  // uninstaller could not find it again.
  [[nodiscard]] Status AddFile(std::u16string path, std::uint16_t flags, std::uint8_t kind);
  [[nodiscard]] Status AddRegValue(std::u16string keyPath, std::u16string valueName);

  // Splits at "\" (empty pieces dropped, the first piece is the drive) and
  // creates each missing level, recording it as a folder, parents first.
  // Fails when a folder cannot be made or recorded.
  [[nodiscard]] Status CreateDirs(std::u16string_view folder, IDirectoryMaker& fs);

  // The header's names (stored cut to 255 bytes at a character boundary).
  void SetHeaderNames(std::u16string productName, std::u16string keyName);

  // Writes the log to `path + ".tmp"` and renames it over `path`, so a failed
  // write never leaves a partial log under the real name.
  [[nodiscard]] Status SaveToFile(const std::filesystem::path& path) const;
  [[nodiscard]] Expected<std::vector<std::uint8_t>> Encode() const;

  const UninstallLog& Log() const { return log_; }
  void ClearFiles() { log_.files.clear(); }
  void ClearRegValues() { log_.regValues.clear(); }

 private:
  UninstallLog log_;
};

}  // namespace zuvo::setup
