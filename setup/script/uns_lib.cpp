// TCustomUnsLib: records what the install creates, in order, and writes the log.
#include <fstream>
#include <system_error>

#include "setup/script/gbk.h"
#include "setup/script/uninstall_log.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {
// Copies the path's UTF-8 bytes into a plain std::string for use in error messages.
std::string PathText(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}
}  // namespace

// A path GBK cannot encode is refused here, naming the path, and is never appended. Entries keep
// call order; duplicates are not checked.
Status TCustomUnsLib::AddFile(std::u16string path, std::uint16_t flags, std::uint8_t kind) {
  if (!Gbk::CanEncode(path))
    return FormatError{"cannot record \"" + Utf16ToUtf8(path) + "\" for the uninstaller: the path holds a character GBK cannot hold"};
  log_.files.push_back(TUNS_FILE_DATA{std::move(path), kind, flags});
  return Ok();
}

// Both the key path and the value name must encode; if either fails, nothing is recorded.
Status TCustomUnsLib::AddRegValue(std::u16string keyPath, std::u16string valueName) {
  if (!Gbk::CanEncode(keyPath) || !Gbk::CanEncode(valueName))
    return FormatError{"cannot record the registry value \"" + Utf16ToUtf8(keyPath) + "\\" + Utf16ToUtf8(valueName) +
                       "\" for the uninstaller: it holds a character GBK cannot hold"};
  log_.regValues.push_back(TUNS_REG_DATA{std::move(keyPath), std::move(valueName)});
  return Ok();
}

// Creates each missing level of a backslash path from the top down, recording each created folder
// as kUnsKindFolder in creation order. Levels that already exist are skipped and not recorded. The
// first failure stops the walk; folders recorded before it stay recorded.
Status TCustomUnsLib::CreateDirs(std::u16string_view folder, IDirectoryMaker& fs) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  // "<=" lets the piece after the last separator be taken; empty pieces are dropped, so "C:\a\\b\"
  // gives "C:", "a", "b".
  while (start <= folder.size()) {
    std::size_t end = folder.find(u'\\', start);
    if (end == std::u16string_view::npos) end = folder.size();
    if (end > start) pieces.emplace_back(folder.substr(start, end - start));
    start = end + 1;
  }
  // An empty or all-backslash folder needs nothing.
  if (pieces.empty()) return Ok();
  std::size_t next = 1;
  // The first piece is the drive ("C:") and is neither tested nor created; the loop begins one
  // level below it.
  std::u16string path = pieces[0];
  // A UNC folder's first level is the share, "\\server\share".
  if (folder.size() >= 2 && folder[0] == u'\\' && folder[1] == u'\\') {
    // Splitting dropped the leading "\\"; for "\\srv\sh\x" the path is rebuilt as "\\srv\sh" and
    // only "x" is created.
    path = u"\\\\" + pieces[0];
    if (pieces.size() > 1) path += u"\\" + pieces[1];
    next = 2;
  }
  for (std::size_t i = next; i < pieces.size(); ++i) {
    path += u"\\" + pieces[i];
    if (fs.DirectoryExists(path)) continue;
    if (!fs.MakeDirectory(path)) return FormatError{"cannot create the folder \"" + Utf16ToUtf8(path) + "\""};
    if (auto st = AddFile(path, 0, kUnsKindFolder); !st) return st;
  }
  return Ok();
}

void TCustomUnsLib::SetHeaderNames(std::u16string productName, std::u16string keyName) {
  log_.productName = std::move(productName);
  log_.keyName = std::move(keyName);
}

Expected<std::vector<std::uint8_t>> TCustomUnsLib::Encode() const { return EncodeUninstallLog(log_); }

// Writes to path + ".tmp" and then renames it over the target, so a failed write leaves the
// previous log in place: "uninst.log" is written as "uninst.log.tmp".
Status TCustomUnsLib::SaveToFile(const std::filesystem::path& path) const {
  auto bytes = Encode();
  if (!bytes) return bytes.error();
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Closing before the check makes a failure during the final flush count as a write failure.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return FormatError{"cannot write the uninstall log \"" + PathText(temp) + "\""};
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  // The retry removes the target first, so if this second rename also fails, the old log is
  // already gone.
  if (ec) {
    // Some runtimes refuse to rename over an existing file.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::rename(temp, path, ec);
  }
  // On final failure the temporary file is removed and the rename error text is returned.
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return FormatError{"cannot write the uninstall log \"" + PathText(path) + "\": " + ec.message()};
  }
  return Ok();
}

}  // namespace zuvo::setup
