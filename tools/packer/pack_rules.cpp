#include "tools/packer/pack_rules.h"

#include <set>

#include "setup/payload/payload_error.h"
#include "setup/payload/setup_file_plan.h"
#include "setup/script/comma_text.h"
#include "setup/script/gbk.h"
#include "setup/script/script_keys.h"
#include "zuvo/utf.h"

namespace zuvo::pack {

namespace k = setup::keys;
using namespace zuvo::setup;

namespace {

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

std::string At(int line) { return line > 0 ? "line " + std::to_string(line) + ": " : ""; }

bool StartsWithPiece(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix) &&
         (text.size() == prefix.size() || text[prefix.size()] == u'\\' || prefix.back() == u'\\');
}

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
  const std::u16string first = Pieces(location)[0];
  return first == u"开始菜单" || first == u"桌面" || first == u"快速启动栏";
}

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

}  // namespace

std::vector<std::string> CheckPackRules(const RuleInput& in) {
  std::vector<std::string> errors;
  const TCompileInfo& s = in.script;
  const Manifest& m = in.manifest;
  auto fail = [&](int line, const std::string& what) { errors.push_back(At(line) + what); };

  // Text GBK cannot hold would be lost in the script.
  auto gbk = [&](int line, std::u16string_view text) {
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

  // Files: install flag, names, folders; setup-time names unique.
  std::set<std::u16string> kind0, kind2, kind3;
  std::set<std::u16string> setupNames;
  for (std::size_t i = 0; i < s.Files().size(); ++i) {
    const TCOMPILE_FILE_DATA& f = s.Files()[i];
    const int line = m.files[i].line;
    if (f.kind == kFileKindDirectory) {
      if (f.source.empty() || f.source.back() != u'\\') fail(line, "a folder entry's source must end in \"\\\"");
      if (!IsVirtualFolder(f.installFolder)) fail(line, "\"" + U8(f.installFolder) + "\" is not a virtual folder (操作系统\\... or 指定安装位置\\...)");
      continue;
    }
    try {
      const std::u16string name = SafeFileName(f.source);
      if (f.kind != kFileKindFile) {
        if (!setupNames.insert(AsciiLowered(name)).second)
          fail(line, "the setup-time file name \"" + U8(name) + "\" is used twice (they share one TEMP folder)");
      }
    } catch (const PayloadError& e) {
      fail(line, e.what());
    }
    if (f.kind == kFileKindFile) {
      if (!(f.flags & kFileFlagInstall)) fail(line, "an installed file needs the install flag");
      if (!IsVirtualFolder(f.installFolder)) fail(line, "\"" + U8(f.installFolder) + "\" is not a virtual folder (操作系统\\... or 指定安装位置\\...)");
      if (!kind0.insert(f.source).second) fail(line, "the file \"" + U8(f.source) + "\" is listed twice");
    }
    if (f.kind == kFileKindSetupResource) kind2.insert(f.source);
    if (f.kind == kFileKindComponent) kind3.insert(f.source);
  }

  // Cross-references are compared as exact strings by the installer.
  for (std::size_t i = 0; i < s.Settings().size(); ++i) {
    const TCOMPILE_INFO_DATA& x = s.Settings()[i];
    const bool fileKey = x.section.empty() ? (x.key == k::kBackgroundImage || x.key == k::kBackgroundMusic)
                                           : (x.type == kSettingPage && (x.key == k::kPicture || x.key == k::kAgreementFile ||
                                                                         x.key == k::kReadmeFile));
    if (fileKey && !x.value.empty() && !kind2.count(x.value))
      fail(m.settingLines[i], "\"" + U8(x.value) + "\" names no \"resource\" entry");
    if (x.section == k::kPageFinish && (x.key == k::kRunApp || x.key == k::kReadme)) {
      const std::u16string target = CommaItem(x.value, 1);
      if (!kind0.count(target)) fail(m.settingLines[i], "the finish option's file \"" + U8(target) + "\" names no installed file");
    }
  }
  for (std::size_t i = 0; i < s.Components().size(); ++i) {
    const auto& c = s.Components()[i];
    if (!kind3.count(c.packageFile)) fail(m.componentLines[i], "the package \"" + U8(c.packageFile) + "\" names no \"package\" entry");
    const auto pieces = Pieces(c.detectKeyPath);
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
      if (!noLink && !kind0.count(x.target))
        fail(m.shortcutLines[i], "the target \"" + U8(x.target) + "\" names no installed file");
      if (!x.icon.empty() && !kind0.count(x.icon)) fail(m.shortcutLines[i], "the icon \"" + U8(x.icon) + "\" names no installed file");
    }
  }
  for (std::size_t i = 0; i < s.RegValues().size(); ++i) {
    const auto pieces = Pieces(s.RegValues()[i].keyPath);
    if (pieces.size() < 3 || !IsRootName(pieces[1]))
      fail(m.registryLines[i], "the key path must be <any first piece>\\<HKEY_...>\\<subkey>");
  }

  // Languages.
  if (s.IsMultiLanguage() && s.GetLanguageFile().empty()) fail(0, "several languages are listed but no \"language\" file");

  // Pages: an enabled page must lead to the install and its end.
  const auto pages = s.GetEnabledPages();
  if (!pages.empty()) {
    bool progress = false, finish = false;
    for (const auto& p : pages) {
      progress = progress || p == k::kPageProgress;
      finish = finish || p == k::kPageFinish;
    }
    if (!progress || !finish) fail(0, "with wizard pages, [page 安装进程] and [page 安装结束] must be enabled too");
  }

  // Uninstaller.
  if (s.UninstallEnabled()) {
    if (!in.hasUninstallerImage) fail(0, "卸载程序 = 启用 needs the uninstaller image ([images] uninstaller = ...)");
    const std::u16string name = s.GetValue(k::kCompile, k::kUninstallerName);
    if (name.empty() || name.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos)
      fail(0, "卸载程序名称 must be a file name without separators");
    if (!IsVirtualFolder(s.GetValue(k::kCompile, k::kUninstallerDir))) fail(0, "卸载程序存放位置 must be a virtual folder");
    if (!IsShortcutLocation(s.GetValue(k::kCompile, k::kUninstallerShortcutDir)))
      fail(0, "卸载程序快捷方式存放位置 must start with 开始菜单, 桌面 or 快速启动栏");
  }

  if (in.coding == ChunkCoding::Codec && !in.hasCodecImage)
    fail(0, "coding \"codec\" needs the codec library ([images] codec = ... or --codec-dll)");
  if (!IsGuidText(m.uninstallKey)) fail(0, "[product] uninstall-key must be a GUID text like 0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
  return errors;
}

}  // namespace zuvo::pack
