/*
 * Parses the packer manifest text line by line into a Manifest. A bracketed header switches the
 * current section, "key = value" sections become setting records, and bar-separated sections
 * become file, registry, shortcut and component records. Each record's manifest line goes into a
 * parallel vector or field. Paths meant for the script get "\" separators, while local paths are
 * resolved against baseDir and lexically normalized. In headless mode a [page X] header acts as
 * [settings X] and a few display-only settings are dropped. The first bad line stops parsing and
 * returns a FormatError naming that line.
 */
#include "tools/packer/manifest.h"

#include <map>

#include "setup/script/comma_text.h"
#include "setup/script/script_keys.h"
#include "zuvo/utf.h"

namespace zuvo::pack {

namespace k = setup::keys;
using setup::Expected;
using setup::FormatError;

namespace {

// Strips spaces and tabs from both ends and also '\r' from the end, so a CRLF line trims the same
// as an LF line.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits at every '|' and trims each piece. The result is never empty: "a" gives {"a"}, "" gives
// {""} and "a||b" gives {"a", "", "b"}. Callers therefore read f[0] without a size check.
std::vector<std::u16string> SplitBars(std::string_view s) {
  std::vector<std::u16string> items;
  for (;;) {
    const std::size_t bar = s.find('|');
    // When no bar is left, bar is npos and substr takes the rest of the text as the last item.
    items.push_back(Utf8ToUtf16(Trim(s.substr(0, bar))));
    if (bar == std::string_view::npos) break;
    s.remove_prefix(bar + 1);
  }
  return items;
}

FormatError LineError(int line, const std::string& what) {
  return FormatError{"manifest line " + std::to_string(line) + ": " + what};
}

// The only names accepted after "page " or "settings " in a section header.
const std::u16string kPageNames[] = {k::kPageWelcome, k::kPageAgreement, k::kPageReadme, k::kPageStartMenu,
                                     k::kPageComponents, k::kPageFolder, k::kPageTasks, k::kPageSummary,
                                     k::kPageProgress, k::kPageFinish};

bool IsPage(const std::u16string& name) {
  for (const auto& p : kPageNames)
    if (p == name) return true;
  return false;
}

// Values given as "item | item" that the script stores as comma text.
bool IsCommaListKey(const std::u16string& section, const std::u16string& key) {
  // Only these keys are split at "|" and rewritten as comma text; other values in these sections
  // are stored as written.
  if (section == k::kPageFinish) return key == k::kRunApp || key == k::kHomePage || key == k::kReadme;
  if (section == k::kCompile) return key == k::kLanguages;
  if (section == k::kPageFolder) return key == k::kInstallSearch;
  return false;
}

// Keys whose value names a setup-time file.
bool IsFileKey(const std::u16string& section, const std::u16string& key) {
  // An empty section is the [settings] section. In any other section, including the compile
  // section and every page, the three picture, agreement and readme keys count as file keys.
  if (section.empty()) return key == k::kBackgroundImage || key == k::kBackgroundMusic;
  return key == k::kPicture || key == k::kAgreementFile || key == k::kReadmeFile;
}

// Splits the text at spaces, commas and tabs and ORs each word's flag into the install flag. An
// empty text therefore yields only kFileFlagInstall, and "run, hidden" yields install|run|hidden.
// The first unknown word returns an error for the given line.
Expected<std::uint16_t> ParseFlags(const std::u16string& text, int line) {
  static const std::map<std::string, std::uint16_t> kFlags = {
      {"startup", setup::kFileFlagRunAtStartup}, {"regsvr", setup::kFileFlagRegisterServer},
      {"selfreg", setup::kFileFlagSelfRegister}, {"run", setup::kFileFlagRunAfterCopy},
      {"readonly", setup::kFileFlagReadOnly},    {"hidden", setup::kFileFlagHidden},
      {"regfile", setup::kFileFlagRegistryFile}, {"install", setup::kFileFlagInstall},
      {"keep", setup::kFileFlagKeep}};
  std::uint16_t flags = setup::kFileFlagInstall;  // every listed file is installed
  std::string word;
  // The appended space guarantees that the last word is looked up when the loop ends.
  const std::string s = Utf16ToUtf8(text) + " ";
  for (char c : s) {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!word.empty()) {
        const auto it = kFlags.find(word);
        if (it == kFlags.end()) return LineError(line, "unknown file flag \"" + word + "\"");
        flags |= it->second;
        word.clear();
      }
    } else {
      word.push_back(c);
    }
  }
  return flags;
}

}  // namespace

// Only "/" is changed to "\"; doubled separators, "." pieces and letter case are left untouched.
std::u16string ScriptPath(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c == u'/') c = u'\\';
  return out;
}

// Returns either the whole Manifest or the error of the first bad line, never a partial result.
Expected<Manifest> ParseManifest(std::string_view text, const std::filesystem::path& baseDir, const ManifestOptions& options) {
  Manifest m;
  std::u16string section;  // "product", "settings", "compile", "files", ... or "page"
  std::u16string pageCaption;
  int line = 0;
  // Pushes to settings and settingLines together so both vectors stay the same length and index i
  // of one pairs with index i of the other.
  auto addSetting = [&](std::u16string sec, std::u16string key, std::u16string value, std::uint8_t type) {
    m.settings.push_back(setup::TCOMPILE_INFO_DATA{std::move(sec), type, std::move(key), std::move(value)});
    m.settingLines.push_back(line);
  };
  // Resolves a manifest path relative to baseDir; an absolute path replaces baseDir under
  // std::filesystem rules.
  auto local = [&](const std::u16string& p) {
    return (baseDir / std::filesystem::path(Utf16ToUtf8(p))).lexically_normal();
  };
  // Skips a UTF-8 byte order mark so it does not end up in the first line's text.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  while (!text.empty()) {
    // Counts every physical line, including blank and comment lines, so error numbers match what
    // an editor shows.
    ++line;
    const std::size_t nl = text.find('\n');
    const std::string_view raw = Trim(text.substr(0, nl));
    // A last line without a newline is consumed whole, which ends the loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // A comment is recognized only when '#' or ';' is the first character after trimming; a later
    // '#' stays part of the value.
    if (raw.empty() || raw[0] == '#' || raw[0] == ';') continue;
    // Rejects the line when its UTF-16 conversion contains U+FFFD, which also rejects a
    // replacement character written literally.
    if (Utf8ToUtf16(raw).find(u'\uFFFD') != std::u16string::npos) return LineError(line, "the text is not UTF-8");

    if (raw.front() == '[') {
      if (raw.back() != ']') return LineError(line, "a section header must end in \"]\"");
      const std::string_view name = Trim(raw.substr(1, raw.size() - 2));
      // [settings <page>]: the page's settings, the page itself not shown.
      if (name.starts_with("settings ") || (options.headless && name.starts_with("page "))) {
        // The caption is whatever follows the first space after "settings" or "page", trimmed.
        pageCaption = Utf8ToUtf16(Trim(name.substr(name.find(' ') + 1)));
        if (!IsPage(pageCaption)) return LineError(line, "unknown page \"" + Utf16ToUtf8(pageCaption) + "\"");
        // Settings read under this header go to the page's section, but no page-enabled record and
        // no pages entry are added for it.
        section = u"page";
        continue;
      }
      if (name.starts_with("page ")) {
        pageCaption = Utf8ToUtf16(Trim(name.substr(5)));
        if (!IsPage(pageCaption)) return LineError(line, "unknown page \"" + Utf16ToUtf8(pageCaption) + "\"");
        // Only [page X] headers are checked for duplicates; repeated [settings X] headers are
        // accepted.
        for (const auto& p : m.pages)
          if (p == pageCaption) return LineError(line, "the page is listed twice");
        m.pages.push_back(pageCaption);
        // An empty-key record of type kSettingPageEnabled marks the page as enabled, and its line
        // is the one later checks look up for the page.
        addSetting(pageCaption, u"", u"", setup::kSettingPageEnabled);
        section = u"page";
        continue;
      }
      // An unknown name is stored in section before the error returns, but the parse stops there
      // anyway.
      section = Utf8ToUtf16(name);
      static const std::u16string kSections[] = {u"product", u"settings", u"compile", u"files", u"registry",
                                                 u"shortcuts", u"components", u"images"};
      bool known = false;
      for (const auto& s : kSections) known = known || s == section;
      if (!known) return LineError(line, "unknown section [" + std::string(name) + "]");
      continue;
    }
    if (section.empty()) return LineError(line, "a line stands before any section");

    const bool keyValueSection = section == u"product" || section == u"settings" || section == u"compile" ||
                                 section == u"page" || section == u"images";
    if (keyValueSection) {
      // Only the first '=' separates key and value, so a value may contain '='; an empty value is
      // allowed.
      const std::size_t eq = raw.find('=');
      if (eq == std::string_view::npos) return LineError(line, "expected \"key = value\"");
      const std::u16string key = Utf8ToUtf16(Trim(raw.substr(0, eq)));
      std::u16string value = Utf8ToUtf16(Trim(raw.substr(eq + 1)));
      if (key.empty()) return LineError(line, "the key is empty");
      // Product keys become global settings with an empty section, except uninstall-key, which is
      // kept apart with its line.
      if (section == u"product") {
        if (key == u"name") addSetting(u"", k::kProductName, value, setup::kSettingGlobal);
        else if (key == u"version") addSetting(u"", k::kProductVersion, value, setup::kSettingGlobal);
        else if (key == u"author") addSetting(u"", k::kAuthorName, value, setup::kSettingGlobal);
        else if (key == u"url") addSetting(u"", k::kAuthorUrl, value, setup::kSettingGlobal);
        else if (key == u"uninstall-key") m.uninstallKey = value, m.uninstallKeyLine = line;
        else return LineError(line, "unknown product key \"" + Utf16ToUtf8(key) + "\"");
        continue;
      }
      if (section == u"images") {
        // The path is resolved before the key is checked, so an unknown image key still fails with
        // its own message.
        const auto path = local(value);
        if (key == u"uninstaller") m.images.uninstaller = path, m.images.uninstallerLine = line;
        else if (key == u"codec") m.images.codec = path, m.images.codecLine = line;
        else if (key == u"music") m.images.music = path, m.images.musicLine = line;
        else if (key == u"seven-zip") m.images.sevenZip = path, m.images.sevenZipLine = line;
        else return LineError(line, "unknown image \"" + Utf16ToUtf8(key) + "\"");
        continue;
      }
      // [settings] maps to the empty section, [compile] to "Compile" and a page header to its
      // caption.
      const std::u16string sec = section == u"settings" ? u"" : section == u"compile" ? u"Compile" : pageCaption;
      // Headless mode skips these display-only settings and does not record them at all.
      if (options.headless && ((sec.empty() && (key == k::kShowLoadProgress || key == k::kBackgroundImage)) ||
                               (sec == u"Compile" && key == k::kLanguages)))
        continue;
      const std::uint8_t type = section == u"settings"  ? setup::kSettingGlobal
                                : section == u"compile" ? setup::kSettingCompile
                                                        : setup::kSettingPage;
      if (IsCommaListKey(sec, key)) {
        std::vector<std::u16string> items = SplitBars(Utf16ToUtf8(value));
        // For example "Launch | bin/app.exe" becomes {"Launch", "bin\app.exe"}, which is then
        // written as comma text.
        if (key == k::kRunApp || key == k::kReadme) {
          if (items.size() != 2) return LineError(line, "expected \"caption | file\"");
          items[1] = ScriptPath(items[1]);
        } else if (key == k::kHomePage && items.size() != 2) {
          return LineError(line, "expected \"caption | URL\"");
        } else if (key == k::kInstallSearch) {
          // The 7th item is itself a list: names separated by ";".
          if (items.size() >= 7) {
            // Fewer than seven items are written out unchanged.
            std::vector<std::u16string> names;
            std::u16string& list = items[6];
            // The loop runs up to at == size, so the last piece after the final ';' is read too.
            // For example "a; b;" gives {"a", "b"}, because empty names are dropped. The list is
            // then stored as comma text nested inside the outer comma text.
            for (std::size_t at = 0; at <= list.size();) {
              const std::size_t semi = std::min(list.find(u';', at), list.size());
              // Converts to UTF-8 and back only to reuse Trim.
              const std::u16string name = Utf8ToUtf16(Trim(Utf16ToUtf8(list.substr(at, semi - at))));
              if (!name.empty()) names.push_back(name);
              at = semi + 1;
            }
            list = setup::WriteCommaText(names);
          }
        }
        value = setup::WriteCommaText(items);
      } else if (IsFileKey(sec, key)) {
        // File-key values only have their separators converted; they are not resolved against
        // baseDir.
        value = ScriptPath(value);
      }
      addSetting(sec, key, value, type);
      continue;
    }

    // SplitBars always returns at least one item, so f[0] is the verb on every line.
    const std::vector<std::u16string> f = SplitBars(raw);
    if (section == u"files") {
      ManifestFile file;
      file.line = line;
      const std::u16string& verb = f[0];
      // Requires at least n fields and a non-empty second field.
      auto need = [&](std::size_t n) { return f.size() >= n && !f[1].empty(); };
      if (verb == u"file") {
        // A file entry takes three to five fields; fields four and five are optional.
        if (!need(3) || f.size() > 5) return LineError(line, "expected \"file | local path | install folder [| flags [| OS filter]]\"");
        file.kind = setup::kFileKindFile;
        // localPath is where the packer reads the file, and source is the same text in script
        // form.
        file.localPath = local(f[1]);
        file.source = ScriptPath(f[1]);
        file.installFolder = ScriptPath(f[2]);
        // An absent flags field goes through ParseFlags as an empty text and so yields only the
        // install flag.
        auto flags = ParseFlags(f.size() > 3 ? f[3] : u"", line);
        if (!flags) return flags.error();
        file.flags = *flags;
        if (f.size() > 4) file.osFilter = f[4];
      } else if (verb == u"dir") {
        if (!need(2) || f.size() > 3) return LineError(line, "expected \"dir | install folder [| flags]\"");
        file.kind = setup::kFileKindDirectory;
        file.installFolder = ScriptPath(f[1]);
        while (!file.installFolder.empty() && file.installFolder.back() == u'\\') file.installFolder.pop_back();
        // Trailing "\" pieces were stripped just above. For example "A\B\" becomes installFolder
        // "A\B", and the source becomes the last piece plus "\", here "B\".
        const std::size_t cut = file.installFolder.find_last_of(u'\\');
        // The name part is empty, so the resolved path ends in "\".
        file.source = file.installFolder.substr(cut == std::u16string::npos ? 0 : cut + 1) + u"\\";
        auto flags = ParseFlags(f.size() > 2 ? f[2] : u"", line);
        if (!flags) return flags.error();
        file.flags = *flags;
      } else if (verb == u"resource" || verb == u"package" || verb == u"language") {
        // These entries take exactly a verb and a local path, nothing more.
        if (!need(2) || f.size() > 2) return LineError(line, "expected \"" + Utf16ToUtf8(verb) + " | local path\"");
        file.kind = verb == u"resource" ? setup::kFileKindSetupResource
                    : verb == u"package" ? setup::kFileKindComponent
                                         : setup::kFileKindLanguage;
        file.localPath = local(f[1]);
        file.source = ScriptPath(f[1]);
      } else {
        return LineError(line, "unknown file entry \"" + Utf16ToUtf8(verb) + "\" (file, dir, resource, package, language)");
      }
      m.files.push_back(std::move(file));
    } else if (section == u"registry") {
      // Exactly four fields; the type word must match exactly in lowercase.
      if (f.size() != 4) return LineError(line, "expected \"key path | value name | data | text|dword|binary\"");
      setup::TCOMPILE_REG_DATA r;
      r.keyPath = f[0];
      r.valueName = f[1];
      r.data = f[2];
      if (f[3] == u"text") r.type = setup::kRegText;
      else if (f[3] == u"dword") r.type = setup::kRegDword;
      else if (f[3] == u"binary") r.type = setup::kRegBinary;
      else return LineError(line, "the registry type must be text, dword or binary");
      m.registry.push_back(std::move(r));
      m.registryLines.push_back(line);
    } else if (section == u"shortcuts") {
      // Exactly seven fields. The type is decided before the target is set because it controls how
      // the target is converted.
      if (f.size() != 7) return LineError(line, "expected \"location | name | target | arguments | description | icon | lnk|url|lnk-if-target\"");
      setup::TCOMPILE_SHOTCUT_DATA s;
      s.location = f[0];
      s.name = f[1];
      s.arguments = f[3];
      s.description = f[4];
      s.icon = ScriptPath(f[5]);
      if (f[6] == u"lnk") s.type = setup::kShortcutLink;
      else if (f[6] == u"url") s.type = setup::kShortcutUrl;
      else if (f[6] == u"lnk-if-target") s.type = setup::kShortcutLinkIfTarget;
      else return LineError(line, "the shortcut type must be lnk, url or lnk-if-target");
      // URL targets are kept verbatim so that their "/" separators are not turned into "\".
      s.target = s.type == setup::kShortcutUrl ? f[2] : ScriptPath(f[2]);
      m.shortcuts.push_back(std::move(s));
      m.shortcutLines.push_back(line);
    } else if (section == u"components") {
      // The size field is optional, giving five or six fields.
      if (f.size() != 5 && f.size() != 6) return LineError(line, "expected \"name | package | detection key | detection value | before|after [| size]\"");
      setup::TCOMPILE_COMPONENT_DATA c;
      c.name = f[0];
      c.packageFile = ScriptPath(f[1]);
      c.detectKeyPath = f[2];
      c.detectValueName = f[3];
      if (f[4] == u"before") c.phase = setup::kComponentBeforeFiles;
      else if (f[4] == u"after") c.phase = setup::kComponentAfterFiles;
      else return LineError(line, "the component phase must be before or after");
      if (f.size() == 6) {
        const std::string size = Utf16ToUtf8(f[5]);
        // At most ten digits keeps stoull from overflowing; a ten-digit value above 0xFFFFFFFF,
        // such as 4294967296, is still rejected by the comparison.
        if (size.empty() || size.size() > 10 || size.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(size) > 0xFFFFFFFFull)
          return LineError(line, "the component size must be a whole number below 4 GiB");
        c.size = static_cast<std::uint32_t>(std::stoull(size));
      } else {
        // All bits set marks a size left open in the manifest.
        c.size = 0xFFFFFFFFu;  // filled in from the package file
      }
      m.components.push_back(std::move(c));
      m.componentLines.push_back(line);
    }
  }
  // The vectors hold records in manifest order, each with its line stored at the same index.
  return m;
}

}  // namespace zuvo::pack
