/*
 * Checks a compiled script against the manifest it came from and collects every broken rule as a
 * message, instead of stopping at the first. It checks GBK encodability, ".." pieces, file
 * entries, cross-references from settings, shortcuts and components to listed files, registry key
 * shape, languages, page sets, the uninstaller and the uninstall key. TargetCheck resolves each
 * installed file and folder for a typical system and records its target, which finds collisions,
 * file/folder clashes and length overruns. Script lists are indexed in step with the manifest's
 * line vectors, so both must hold the same records in the same order.
 */
#include "tools/packer/pack_rules.h"

#include <functional>
#include <map>
#include <set>

#include "setup/payload/payload_error.h"
#include "setup/payload/setup_file_plan.h"
#include "setup/script/comma_text.h"
#include "setup/script/gbk.h"
#include "setup/script/script_keys.h"
#include "tools/packer/target_paths.h"
#include "zuvo/utf.h"

namespace zuvo::pack {

namespace k = setup::keys;
using namespace zuvo::setup;

namespace {

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

// A line of 0 or less adds no prefix, so messages without a manifest line read as bare text.
std::string At(int line) { return line > 0 ? "line " + std::to_string(line) + ": " : ""; }

// The prefix matches case-insensitively and only up to a piece boundary: with prefix "A", both "A"
// and "A\B" match but "AB" does not. A prefix that ends in "\" accepts any continuation.
bool StartsWithPiece(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix) &&
         (text.size() == prefix.size() || text[prefix.size()] == u'\\' || prefix.back() == u'\\');
}

// Only folders under these two roots can be resolved by ResolveInstallFolder for the target
// checks.
bool IsVirtualFolder(std::u16string_view folder) {
  return StartsWithPiece(folder, u"操作系统") || StartsWithPiece(folder, u"指定安装位置\\");
}

bool IsRootName(std::u16string_view piece) {
  static const char16_t* const kRoots[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                                           u"HKEY_USERS", u"HKEY_CURRENT_CONFIG"};
  for (const char16_t* r : kRoots)
    if (EqualsIgnoreAsciiCase(piece, r)) return true;
  return false;
}

// Splits at "\" only and keeps empty pieces. It always returns at least one piece: "" gives {""}
// and "a\" gives {"a", ""}.
std::vector<std::u16string> Pieces(std::u16string_view path) {
  std::vector<std::u16string> out;
  std::u16string cur;
  for (char16_t c : path) {
    if (c == u'\\') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  out.push_back(cur);
  return out;
}

bool IsShortcutLocation(std::u16string_view location) {
  // Indexing [0] is safe because Pieces never returns an empty vector.
  const std::u16string first = Pieces(location)[0];
  return first == u"开始菜单" || first == u"桌面" || first == u"快速启动栏";
}

// Splits at both "\" and "/", so "a/../b" is caught while "a..b" is not.
bool HasParentPiece(std::u16string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find_first_of(u"\\/", start), path.size());
    if (path.substr(start, end - start) == u"..") return true;
    start = end + 1;
  }
  return false;
}

// Requires exactly 36 characters, with dashes at 8, 13, 18 and 23 and hex digits elsewhere;
// surrounding braces fail the length test.
bool IsGuidText(std::u16string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != u'-') return false;
    } else if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) {
      return false;
    }
  }
  return true;
}

// Every installed entry's target as Windows will see it: two entries on one
// target, a file where a folder must be, names and paths Windows cannot hold.
class TargetCheck {
 public:
  // fail_ receives each problem with its line, so one check can report several problems.
  TargetCheck(std::u16string defaultInstallFolder, std::function<void(int, const std::string&)> fail)
      : defaultFolder_(std::move(defaultInstallFolder)), fail_(std::move(fail)) {}

  // Checks the resolved folder's lengths, then claims the folder and all its parents.
  void Folder(int line, std::u16string_view virtualFolder) {
    const ResolvedFolder f = ResolveInstallFolder(virtualFolder, defaultFolder_);
    CheckFolder(line, f);
    Claim(line, f.key, f.typical, true);
  }

  // The file's path is built from the folder's typical form. The folder is claimed first, then the
  // upper-cased path as a file, so two names that differ only in letter case collide.
  void File(int line, std::u16string_view virtualFolder, std::u16string_view name) {
    const ResolvedFolder f = ResolveInstallFolder(virtualFolder, defaultFolder_);
    const std::u16string path = f.typical + u"\\" + std::u16string(name);
    // The name is measured alone and then again as part of the full path below.
    if (name.size() > kMaxNameChars)
      fail_(line, "the file name \"" + U8(name) + "\" has " + std::to_string(name.size()) + " characters; Windows allows " +
                      std::to_string(kMaxNameChars));
    CheckFolder(line, f);
    if (path.size() > kMaxFilePathChars)
      fail_(line, "the installed path \"" + U8(path) + "\" has " + std::to_string(path.size()) +
                      " characters; Windows allows " + std::to_string(kMaxFilePathChars) + " (counted with the folders " +
                      "of a typical system)");
    Claim(line, f.key, f.typical, true);
    Claim(line, WindowsUpper(path), path, false);
  }

 private:
  struct Target {
    int line;
    bool folder;
  };

  // reported_ holds resolved keys, so a folder shared by many entries has its length problems
  // reported only once.
  void CheckFolder(int line, const ResolvedFolder& f) {
    if (!reported_.insert(f.key).second) return;  // once per folder
    for (const auto& piece : f.pieces)
      if (piece.size() > kMaxNameChars)
        fail_(line, "a folder name in \"" + U8(f.typical) + "\" is longer than " + std::to_string(kMaxNameChars) +
                        " characters");
    if (f.typical.size() > kMaxFolderPathChars)
      fail_(line, "the folder \"" + U8(f.typical) + "\" has " + std::to_string(f.typical.size()) +
                      " characters; Windows creates folders of up to " + std::to_string(kMaxFolderPathChars) +
                      " (counted with the folders of a typical system)");
  }

  // A folder claim also claims every parent; a file may not share its path
  // with another file or with any folder.
  void Claim(int line, const std::u16string& key, const std::u16string& shown, bool folder) {
    // A folder claim inserts its key and then each parent, cutting at the last "\". For example
    // "C:\A\B" claims "C:\A\B", "C:\A" and "C:". Claiming an existing folder again is silent, but
    // hitting a file fails; the walk continues after a failure.
    if (folder) {
      for (std::u16string k = key;;) {
        auto [it, fresh] = targets_.emplace(k, Target{line, true});
        if (!fresh && !it->second.folder)
          fail_(line, "the folder \"" + U8(shown) + "\" needs a folder where line " + std::to_string(it->second.line) +
                          " installs a file");
        const std::size_t cut = k.find_last_of(u'\\');
        if (cut == std::u16string::npos) break;
        k.resize(cut);
      }
      return;
    }
    // A file claim fails on any existing entry, whether that entry is a file or a folder.
    auto [it, fresh] = targets_.emplace(key, Target{line, false});
    if (!fresh)
      fail_(line, "\"" + U8(shown) + "\" is also the target of line " + std::to_string(it->second.line) +
                      (it->second.folder ? " (a folder there)" : " (Windows compares paths without letter case)"));
  }

  std::u16string defaultFolder_;
  std::function<void(int, const std::string&)> fail_;
  // Maps each claimed target key to the first line that claimed it and whether it was a folder.
  std::map<std::u16string, Target> targets_;
  std::set<std::u16string> reported_;
};

}  // namespace

// An empty result means the script and manifest pass every rule.
std::vector<std::string> CheckPackRules(const RuleInput& in) {
  std::vector<std::string> errors;
  const TCompileInfo& s = in.script;
  const Manifest& m = in.manifest;
  auto fail = [&](int line, const std::string& what) { errors.push_back(At(line) + what); };
  // The manifest line of a setting (0 when the manifest has none).
  auto settingLine = [&](std::u16string_view section, std::u16string_view key, std::uint8_t type) {
    // Returns the line of the first record matching type, section and key, found by index into
    // settingLines.
    for (std::size_t i = 0; i < s.Settings().size(); ++i) {
      const auto& x = s.Settings()[i];
      if (x.type == type && x.section == section && x.key == key) return m.settingLines[i];
    }
    return 0;
  };

  // Text GBK cannot hold would be lost in the script.
  auto gbk = [&](int line, std::u16string_view text) {
    // Any text the GBK encoder rejects is reported with its entry's line.
    if (!Gbk::CanEncode(text)) fail(line, "\"" + U8(text) + "\" holds characters GBK cannot encode");
  };
  for (std::size_t i = 0; i < s.Settings().size(); ++i) {
    const auto& x = s.Settings()[i];
    for (auto t : {&x.section, &x.key, &x.value}) gbk(m.settingLines[i], *t);
  }
  for (std::size_t i = 0; i < s.Files().size(); ++i) {
    const auto& x = s.Files()[i];
    for (auto t : {&x.source, &x.installFolder, &x.osFilter}) gbk(m.files[i].line, *t);
  }
  for (std::size_t i = 0; i < s.RegValues().size(); ++i) {
    const auto& x = s.RegValues()[i];
    for (auto t : {&x.keyPath, &x.valueName, &x.data}) gbk(m.registryLines[i], *t);
  }
  for (std::size_t i = 0; i < s.Shortcuts().size(); ++i) {
    const auto& x = s.Shortcuts()[i];
    for (auto t : {&x.location, &x.name, &x.target, &x.arguments, &x.description, &x.icon}) gbk(m.shortcutLines[i], *t);
  }
  for (std::size_t i = 0; i < s.Components().size(); ++i) {
    const auto& x = s.Components()[i];
    for (auto t : {&x.name, &x.packageFile, &x.detectKeyPath, &x.detectValueName}) gbk(m.componentLines[i], *t);
  }

  // A ".." piece would leave the folder the installer resolves: the install
  // refuses such a target, so the package could never install.
  for (std::size_t i = 0; i < s.Settings().size(); ++i) {
    // Only the default install path and the uninstaller folder settings are checked for ".."
    // pieces.
    const auto& x = s.Settings()[i];
    if ((x.key == k::kDefaultInstallPath || x.key == k::kUninstallerDir) && HasParentPiece(x.value))
      fail(m.settingLines[i], "\"" + U8(x.value) + "\" holds a \"..\" piece");
  }
  // Only installed files and directories are checked; setup resources, packages and languages have
  // no install folder to escape.
  for (std::size_t i = 0; i < s.Files().size(); ++i)
    if ((s.Files()[i].kind == kFileKindFile || s.Files()[i].kind == kFileKindDirectory) &&
        HasParentPiece(s.Files()[i].installFolder))
      fail(m.files[i].line, "the install folder \"" + U8(s.Files()[i].installFolder) + "\" holds a \"..\" piece");

  // Files: install flag, names, folders; setup-time names unique.
  std::set<std::u16string> kind0, kind2, kind3;
  // kind0 collects installed file sources, kind2 setup resource sources and kind3 package sources
  // for the cross-reference checks below. setupNames holds the lowered names of every
  // non-installed entry.
  std::set<std::u16string> setupNames;
  // Lengths are measured against a typical system's folders, so a real system with longer folder
  // names may still exceed them.
  const EnvLookup typicalEnv = [](std::u16string_view name) { return TypicalEnvironment(name); };
  TargetCheck targets(s.GetDefaultInstallPath(typicalEnv), fail);
  for (std::size_t i = 0; i < s.Files().size(); ++i) {
    const TCOMPILE_FILE_DATA& f = s.Files()[i];
    const int line = m.files[i].line;
    if (f.kind == kFileKindDirectory) {
      // ParseManifest builds directory sources as "name\", so this rejects a script whose
      // directory records were written another way.
      if (f.source.empty() || f.source.back() != u'\\') fail(line, "a folder entry's source must end in \"\\\"");
      if (!IsVirtualFolder(f.installFolder)) fail(line, "\"" + U8(f.installFolder) + "\" is not a virtual folder (操作系统\\... or 指定安装位置\\...)");
      else targets.Folder(line, f.installFolder);
      continue;
    }
    std::u16string name;
    try {
      // SafeFileName may throw PayloadError. In that case name stays empty, which later skips the
      // target claim.
      name = SafeFileName(f.source);
      if (f.kind != kFileKindFile) {
        if (name.size() > kMaxNameChars)
          fail(line, "the file name \"" + U8(name) + "\" has " + std::to_string(name.size()) + " characters; Windows allows " +
                         std::to_string(kMaxNameChars));
        // Setup-time names are compared after ASCII lowering, so "A.dll" and "a.dll" collide.
        if (!setupNames.insert(AsciiLowered(name)).second)
          fail(line, "the setup-time file name \"" + U8(name) + "\" is used twice (they share one TEMP folder)");
      }
    } catch (const PayloadError& e) {
      fail(line, e.Detail());
    }
    if (f.kind == kFileKindFile) {
      if (!(f.flags & kFileFlagInstall)) fail(line, "an installed file needs the install flag");
      if (!IsVirtualFolder(f.installFolder)) fail(line, "\"" + U8(f.installFolder) + "\" is not a virtual folder (操作系统\\... or 指定安装位置\\...)");
      else if (!name.empty()) targets.File(line, f.installFolder, name);
      // Duplicates are detected by the exact source string, without case folding.
      if (!kind0.insert(f.source).second) fail(line, "the file \"" + U8(f.source) + "\" is listed twice");
    }
    if (f.kind == kFileKindSetupResource) kind2.insert(f.source);
    if (f.kind == kFileKindComponent) kind3.insert(f.source);
  }

  // Cross-references are compared as exact strings by the installer.
  for (std::size_t i = 0; i < s.Settings().size(); ++i) {
    const TCOMPILE_INFO_DATA& x = s.Settings()[i];
    // Uses the same key set as the manifest's file keys, but page sections are recognized by
    // record type instead of by section name.
    const bool fileKey = x.section.empty() ? (x.key == k::kBackgroundImage || x.key == k::kBackgroundMusic)
                                           : (x.type == kSettingPage && (x.key == k::kPicture || x.key == k::kAgreementFile ||
                                                                         x.key == k::kReadmeFile));
    if (fileKey && !x.value.empty() && !kind2.count(x.value))
      fail(m.settingLines[i], "\"" + U8(x.value) + "\" names no \"resource\" entry");
    if (x.section == k::kPageFinish && (x.key == k::kRunApp || x.key == k::kReadme)) {
      // Item 1 of the comma text is the file part of "caption | file".
      const std::u16string target = CommaItem(x.value, 1);
      if (!kind0.count(target)) fail(m.settingLines[i], "the finish option's file \"" + U8(target) + "\" names no installed file");
    }
  }
  for (std::size_t i = 0; i < s.Components().size(); ++i) {
    const auto& c = s.Components()[i];
    if (!kind3.count(c.packageFile)) fail(m.componentLines[i], "the package \"" + U8(c.packageFile) + "\" names no \"package\" entry");
    const auto pieces = Pieces(c.detectKeyPath);
    // An empty detection key is allowed; otherwise its first piece must be a root key name.
    if (!c.detectKeyPath.empty() && !IsRootName(pieces[0]))
      fail(m.componentLines[i], "the detection key must start with a root key name (HKEY_...)");
  }
  for (std::size_t i = 0; i < s.Shortcuts().size(); ++i) {
    const auto& x = s.Shortcuts()[i];
    if (!IsShortcutLocation(x.location)) fail(m.shortcutLines[i], "the location must start with 开始菜单, 桌面 or 快速启动栏");
    if (x.name.empty() || x.name.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos)
      fail(m.shortcutLines[i], "the shortcut name is empty or holds a reserved character");
    if (x.type != kShortcutUrl) {
      // A link-if-target with no target is allowed: it makes no link.
      const bool noLink = x.type == kShortcutLinkIfTarget && x.target.empty();
      // URL shortcuts skip these checks; other targets and icons must match an installed file's
      // source exactly.
      if (!noLink && !kind0.count(x.target))
        fail(m.shortcutLines[i], "the target \"" + U8(x.target) + "\" names no installed file");
      if (!x.icon.empty() && !kind0.count(x.icon)) fail(m.shortcutLines[i], "the icon \"" + U8(x.icon) + "\" names no installed file");
    }
  }
  for (std::size_t i = 0; i < s.RegValues().size(); ++i) {
    const auto pieces = Pieces(s.RegValues()[i].keyPath);
    // For example "X\HKEY_LOCAL_MACHINE\Software\App" passes: at least three pieces, with the root
    // name in the second.
    if (pieces.size() < 3 || !IsRootName(pieces[1]))
      fail(m.registryLines[i], "the key path must be <any first piece>\\<HKEY_...>\\<subkey>");
  }

  // Languages.
  if (s.IsMultiLanguage() && s.GetLanguageFile().empty())
    fail(settingLine(k::kCompile, k::kLanguages, kSettingCompile), "several languages are listed but no \"language\" file");

  // Pages: an enabled page must lead to the install and its end.
  const auto pages = s.GetEnabledPages();
  // A script with no enabled pages skips the page rule.
  if (!pages.empty()) {
    bool progress = false, finish = false;
    for (const auto& p : pages) {
      progress = progress || p == k::kPageProgress;
      finish = finish || p == k::kPageFinish;
    }
    // The failure is reported on the enabled record of the first page.
    if (!progress || !finish)
      fail(settingLine(pages.front(), u"", kSettingPageEnabled),
           "with wizard pages, [page 安装进程] and [page 安装结束] must be enabled too");
  }

  // Uninstaller.
  if (s.UninstallEnabled()) {
    const auto compileLine = [&](std::u16string_view key) { return settingLine(k::kCompile, key, kSettingCompile); };
    // Each uninstaller failure falls back to the line of the enabling setting when its own key has
    // no manifest line.
    if (!in.hasUninstallerImage)
      fail(compileLine(k::kUninstaller), "卸载程序 = 启用 needs the uninstaller image ([images] uninstaller = ...)");
    const std::u16string name = s.GetValue(k::kCompile, k::kUninstallerName);
    const int nameLine = compileLine(k::kUninstallerName);
    // Rejects an empty name and any name containing a path separator or another reserved
    // character.
    if (name.empty() || name.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos)
      fail(nameLine ? nameLine : compileLine(k::kUninstaller), "卸载程序名称 must be a file name without separators");
    const std::u16string dir = s.GetValue(k::kCompile, k::kUninstallerDir);
    const int dirLine = compileLine(k::kUninstallerDir);
    // Only a virtual folder can be resolved; otherwise the uninstaller's files are not claimed as
    // targets.
    if (!IsVirtualFolder(dir)) {
      fail(dirLine ? dirLine : compileLine(k::kUninstaller), "卸载程序存放位置 must be a virtual folder");
    } else if (!name.empty()) {
      // The uninstaller and its log are installed files too.
      for (const char16_t* ext : {u".exe", u".log"}) targets.File(dirLine, dir, s.GetUninstallName() + ext);
    }
    // shortcutLine is 0 when the setting has no manifest line, which triggers the fallback below.
    const int shortcutLine = compileLine(k::kUninstallerShortcutDir);
    if (!IsShortcutLocation(s.GetValue(k::kCompile, k::kUninstallerShortcutDir)))
      fail(shortcutLine ? shortcutLine : compileLine(k::kUninstaller),
           "卸载程序快捷方式存放位置 must start with 开始菜单, 桌面 or 快速启动栏");
  }

  if (in.coding == ChunkCoding::Codec && !in.hasCodecImage)
    fail(0, "coding \"codec\" needs the codec library ([images] codec = ... or --codec-dll)");
  // An empty or missing uninstall-key fails here because its text has fewer than 36 characters.
  if (!IsGuidText(m.uninstallKey))
    fail(m.uninstallKeyLine, "[product] uninstall-key must be a GUID text like 0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
  // Messages follow check order, not manifest line order.
  return errors;
}

}  // namespace zuvo::pack
