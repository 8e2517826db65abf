/*
 * Checks the folders typed on the folder pages and derives texts and lengths from them. Pure
 * string checks run first; the file system is reached only through the injected IFolderProbe.
 * CheckInstallFolder applies its checks in fixed order (absolute root, piece names, GBK fit for
 * the log, total length, reachability) and returns the first refusal; low free space is reported
 * separately in lowFreeBytes without a refusal. NearestExistingFolder climbs from the folder
 * toward its root and serves both the reachability check and DriveFreeText.
 */
#include "setup/wizard/folder_checks.h"

#include <algorithm>

#include "setup/install/install_paths.h"
#include "setup/install/install_values.h"
#include "setup/script/gbk.h"

namespace zuvo::setup {
namespace {

// ASCII letters only, as used for drive letters.
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Codes below 32 and the listed characters; the backslash is absent because it separates pieces.
bool IsReservedChar(char16_t c) { return c < 32 || std::u16string_view(u"<>:\"/|?*").find(c) != std::u16string_view::npos; }

// ASCII-only uppercase; other characters pass unchanged.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension.
bool IsDeviceName(std::u16string_view piece) {
  // Only the part before the first dot counts, with trailing spaces trimmed: "com3.log" gives
  // "COM3" (a device) while "COM0" is not.
  std::u16string base(piece.substr(0, piece.find(u'.')));
  while (!base.empty() && base.back() == u' ') base.pop_back();
  for (auto& c : base) c = Upper(c);
  if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL") return true;
  return base.size() == 4 && (base.starts_with(u"COM") || base.starts_with(u"LPT")) && base[3] >= u'1' && base[3] <= u'9';
}

// Length of the root ("C:\" or "\\server\share\"), 0 when not absolute.
std::size_t RootLength(std::u16string_view path) {
  // A drive root needs its backslash: "C:" or "C:foo" is relative and gives 0.
  if (path.size() >= 3 && IsLetter(path[0]) && path[1] == u':' && path[2] == u'\\') return 3;
  if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
    // An empty server name ("\\\x") makes the path not absolute.
    const std::size_t serverEnd = path.find(u'\\', 2);
    if (serverEnd == std::u16string_view::npos || serverEnd == 2) return 0;
    const std::size_t shareEnd = path.find(u'\\', serverEnd + 1);
    const std::size_t end = shareEnd == std::u16string_view::npos ? path.size() : shareEnd;
    // An empty share name ("\\srv\\") makes the path not absolute.
    if (end == serverEnd + 1) return 0;
    const std::u16string_view server = path.substr(2, serverEnd - 2), share = path.substr(serverEnd + 1, end - serverEnd - 1);
    for (std::u16string_view piece : {server, share})
      if (std::any_of(piece.begin(), piece.end(), IsReservedChar)) return 0;
    // Includes the backslash after the share when present: "\\srv\sh\app" gives 9, "\\srv\sh"
    // gives its full 7.
    return std::min(end + 1, path.size());
  }
  return 0;
}

// Never trims into the root, so "C:\" keeps its backslash while "C:\a\\" becomes "C:\a".
std::u16string WithoutTrailingSlash(std::u16string_view folder, std::size_t rootLength) {
  std::u16string out(folder);
  while (out.size() > rootLength && out.back() == u'\\') out.pop_back();
  return out;
}

// Pieces after the root. An empty piece is allowed only last, from a trailing backslash; an empty
// rest is one empty last piece and passes.
bool PiecesAcceptable(std::u16string_view rest) {
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find(u'\\', start), rest.size());
    const std::u16string_view piece = rest.substr(start, end - start);
    if (piece.empty()) {
      if (end < rest.size()) return false;  // "a\\b"
    } else {
      if (std::any_of(piece.begin(), piece.end(), IsReservedChar)) return false;
      // Windows drops trailing dots and spaces from names, so "app." or "app " would not name the
      // folder typed.
      if (piece.back() == u'.' || piece.back() == u' ') return false;
      if (IsDeviceName(piece)) return false;
    }
    start = end + 1;
  }
  return true;
}

// When the last backslash lies within the root, the parent is the root: with root length 3, "C:\a"
// gives "C:\" and "C:\a\b" gives "C:\a".
std::u16string ParentOf(const std::u16string& path, std::size_t rootLength) {
  const std::size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos || slash + 1 <= rootLength) return path.substr(0, rootLength);
  return path.substr(0, slash);
}

}  // namespace

// A folder found ends the climb with that path; a file found ends it with "" because a file blocks
// the way; nothing found climbs one level. A relative folder gives "".
std::u16string NearestExistingFolder(std::u16string_view folder, IFolderProbe& probe) {
  const std::size_t root = RootLength(folder);
  if (root == 0) return {};
  std::u16string path = WithoutTrailingSlash(folder, root);
  for (;;) {
    const std::optional<bool> kind = probe.IsFolder(path);
    if (kind) return *kind ? path : std::u16string();
    // The root itself was probed and is missing.
    if (path.size() <= root) return {};
    path = ParentOf(path, root);
  }
}

FolderCheck CheckInstallFolder(std::u16string_view folder, std::size_t longestRelativePath, std::int64_t neededBytes, bool logged,
                               IFolderProbe& probe) {
  FolderCheck out;
  const std::size_t root = RootLength(folder);
  if (root == 0) {
    out.problem = FolderProblem::kNotAbsolute;
    return out;
  }
  // The UNC server and share were already vetted by RootLength, so only the part after the root is
  // checked here.
  if (!PiecesAcceptable(folder.substr(root))) {
    out.problem = FolderProblem::kBadName;
    return out;
  }
  if (logged && !FolderFitsUninstallLog(folder)) {
    out.problem = FolderProblem::kNotInLog;
    return out;
  }
  const std::u16string path = WithoutTrailingSlash(folder, root);
  // The sum must stay strictly below 260: "C:\Program Files\App" (20) with a longest relative path
  // of 240 is refused.
  if (path.size() + longestRelativePath >= kMaxPath) {
    out.problem = FolderProblem::kTooLong;
    return out;
  }
  const std::u16string existing = NearestExistingFolder(path, probe);
  // Refused when nothing up to the root exists, a file sits in the way, or no file can be made in
  // the nearest existing folder.
  if (existing.empty() || !probe.CanCreateFileIn(existing)) {
    out.problem = FolderProblem::kUnreachable;
    return out;
  }
  const std::optional<std::int64_t> freeBytes = probe.FreeBytes(existing);
  // Unknown free space gives no warning; problem stays kNone either way.
  if (freeBytes && *freeBytes < neededBytes) out.lowFreeBytes = *freeBytes;
  return out;
}

// kNone gives "", and every other problem maps to one text id whose built-in default is passed as
// the fallback.
std::u16string FolderProblemText(FolderProblem problem, const TextSource& getText) {
  const char16_t* id = nullptr;
  switch (problem) {
    case FolderProblem::kNone: return {};
    case FolderProblem::kNotAbsolute: id = kTextFolderNotAbsolute; break;
    case FolderProblem::kBadName: id = kTextFolderBadName; break;
    case FolderProblem::kNotInLog: id = kTextFolderNotInLog; break;
    case FolderProblem::kTooLong: id = kTextFolderTooLong; break;
    case FolderProblem::kUnreachable: id = kTextFolderUnreachable; break;
  }
  return getText(id, DefaultText(id));
}

// Layout: the low-space text, a blank line, then "label: size" lines for the needed and the free
// bytes.
std::u16string LowSpaceQuestion(std::int64_t needed, std::int64_t freeBytes, const TextSource& getText) {
  return getText(kTextFolderLowSpace, DefaultText(kTextFolderLowSpace)) + u"\r\n\r\n" + getText(u"048", DefaultText(u"048")) + u": " +
         FormatByteSize(needed) + u"\r\n" + getText(u"049", DefaultText(u"049")) + u": " + FormatByteSize(freeBytes);
}

// Empty for a relative folder, a missing root, a file in the way, unknown or negative free space.
std::u16string DriveFreeText(std::u16string_view folder, IFolderProbe& probe) {
  const std::u16string existing = NearestExistingFolder(folder, probe);
  if (existing.empty()) return {};
  const std::optional<std::int64_t> freeBytes = probe.FreeBytes(existing);
  return freeBytes && *freeBytes >= 0 ? FormatByteSize(*freeBytes) : std::u16string();
}

// Empty pieces such as "A\\B" or a trailing "\" pass here, unlike PiecesAcceptable; a drive like
// "C:" fails on ':'.
bool StartMenuFolderAcceptable(std::u16string_view folder) {
  if (folder.empty()) return true;
  if (folder.front() == u'\\') return false;
  std::size_t start = 0;
  while (start <= folder.size()) {
    const std::size_t end = std::min(folder.find(u'\\', start), folder.size());
    const std::u16string_view piece = folder.substr(start, end - start);
    if (piece == u".." || std::any_of(piece.begin(), piece.end(), IsReservedChar)) return false;
    start = end + 1;
  }
  return true;
}

bool FolderFitsUninstallLog(std::u16string_view folder) { return Gbk::CanEncode(folder); }

// Only file entries count, and only those whose folder expands beneath the marker; folders
// expanding elsewhere are skipped. A file's length is the part after the marker plus "\" and its
// name: "<marker>\bin" with "app.exe" gives 4 + 1 + 7 = 12. An entry with negative size counts its
// folder part only.
std::size_t LongestInstalledRelativePath(const TCompileInfo& script, const EnvLookup& env) {
  // Expand against a marker folder: what lands under it is what the install
  // writes beneath the chosen folder.
  static constexpr std::u16string_view kMarker = u"Q:\\\x1F";
  std::size_t longest = 0;
  for (const auto& file : script.Files()) {
    if (file.kind != kFileKindFile) continue;
    const std::u16string folder = ExpandPath(file.installFolder, kMarker, env);
    if (!folder.starts_with(kMarker)) continue;
    std::u16string name = FileNameOfPath(file.source);
    const std::size_t length = folder.size() - kMarker.size() + (file.size < 0 ? 0 : 1 + name.size());
    longest = std::max(longest, length);
  }
  return longest;
}

}  // namespace zuvo::setup
