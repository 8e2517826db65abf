// TCompileInfo's lookups and derived getters.
#include <cstdlib>
#include <limits>

#include "setup/script/comma_text.h"
#include "setup/script/compile_info.h"
#include "setup/script/script_keys.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Sum that stops at the largest i64 instead of overflowing on hostile sizes.
void AddSize(std::int64_t& sum, std::int64_t size) {
  // Sizes of zero or less add nothing. With sum = max - 10 and size = 20, the sum becomes max
  // instead of wrapping.
  if (size <= 0) return;
  if (sum > std::numeric_limits<std::int64_t>::max() - size)
    sum = std::numeric_limits<std::int64_t>::max();
  else
    sum += size;
}

std::size_t FindIgnoreAsciiCase(std::u16string_view text, std::u16string_view pattern, std::size_t from) {
  // An empty pattern never matches, so Replace returns such text unchanged.
  if (pattern.empty() || pattern.size() > text.size()) return std::u16string_view::npos;
  for (std::size_t i = from; i + pattern.size() <= text.size(); ++i)
    if (EqualsIgnoreAsciiCase(text.substr(i, pattern.size()), pattern)) return i;
  return std::u16string_view::npos;
}

std::u16string Replace(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement, bool all) {
  std::u16string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = FindIgnoreAsciiCase(text, pattern, from);
    if (at == std::u16string_view::npos) break;
    out.append(text.substr(from, at - from));
    out.append(replacement);
    // The search resumes after the replaced match in the original text, so a replacement that
    // holds the pattern is not matched again: replacing "x" by "xx" in "axa" gives "axxa".
    from = at + pattern.size();
    if (!all) break;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

std::u16string ReplaceAllText(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement) {
  return Replace(text, pattern, replacement, true);
}

std::u16string ReplaceFirstText(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement) {
  return Replace(text, pattern, replacement, false);
}

void TCompileInfo::AddSetting(std::u16string section, std::u16string key, std::u16string value, std::uint8_t type) {
  settings_.push_back(TCOMPILE_INFO_DATA{std::move(section), type, std::move(key), std::move(value)});
}

// Linear scan in list order. An absent key and an empty value both give an empty string.
std::u16string TCompileInfo::GetValue(std::u16string_view section, std::u16string_view key) const {
  for (const auto& s : settings_)
    if (EqualsIgnoreAsciiCase(s.section, section) && EqualsIgnoreAsciiCase(s.key, key)) return s.value;
  return {};
}

void TCompileInfo::SetValue(std::u16string_view section, std::u16string_view key, std::u16string value) {
  for (auto& s : settings_) {
    if (EqualsIgnoreAsciiCase(s.section, section) && EqualsIgnoreAsciiCase(s.key, key)) {
      s.value = std::move(value);
      return;
    }
  }
}

// The comparison is exact, with no trimming and no case folding.
bool TCompileInfo::IsYes(std::u16string_view section, std::u16string_view key) const { return GetValue(section, key) == keys::kYes; }
bool TCompileInfo::IsEnabled(std::u16string_view section, std::u16string_view key) const {
  return GetValue(section, key) == keys::kEnabled;
}

std::u16string TCompileInfo::GetProductName() const { return GetValue(keys::kGlobal, keys::kProductName); }
std::u16string TCompileInfo::GetProductVersion() const { return GetValue(keys::kGlobal, keys::kProductVersion); }
std::u16string TCompileInfo::GetAuthorName() const { return GetValue(keys::kGlobal, keys::kAuthorName); }
std::u16string TCompileInfo::GetAuthorUrl() const { return GetValue(keys::kGlobal, keys::kAuthorUrl); }
bool TCompileInfo::ShowLoadProgress() const { return IsYes(keys::kGlobal, keys::kShowLoadProgress); }
std::u16string TCompileInfo::GetBackgroundImage() const { return GetValue(keys::kGlobal, keys::kBackgroundImage); }
std::u16string TCompileInfo::GetBackgroundMusic() const { return GetValue(keys::kGlobal, keys::kBackgroundMusic); }
std::u16string TCompileInfo::GetStartMessage() const { return GetValue(keys::kGlobal, keys::kStartMessage); }
bool TCompileInfo::RebootWanted() const { return IsYes(keys::kGlobal, keys::kRebootWhenDone); }
std::u16string TCompileInfo::GetFinishMessage() const { return GetValue(keys::kGlobal, keys::kFinishMessage); }
std::u16string TCompileInfo::GetFinishUrl() const { return GetValue(keys::kGlobal, keys::kFinishUrl); }

std::u16string TCompileInfo::GetStartMenuFolder() const {
  std::u16string value = GetValue(keys::kPageStartMenu, keys::kDefaultFolderName);
  // Only a value that is the placeholder alone is replaced; a longer value containing it is
  // returned as is, unlike GetUninstallName, which replaces every occurrence.
  if (value == keys::kProductPlaceholder) return GetProductName();
  return value;
}

std::u16string TCompileInfo::GetDefaultInstallPath(const EnvLookup& env) const {
  const std::u16string value = GetValue(keys::kPageFolder, keys::kDefaultInstallPath);
  // A UNC path keeps its leading "\\"; other empty pieces are dropped.
  const bool unc = value.size() >= 2 && value[0] == u'\\' && value[1] == u'\\';
  static constexpr std::u16string_view kEnvNames[] = {u"PROGRAMFILES", u"WINDIR", u"SYSTEMDRIVE"};
  // A value such as "\\srv\share" keeps its prefix here. Without the flag, its two empty leading
  // pieces would simply be dropped.
  std::u16string out = unc ? u"\\\\" : u"";
  bool first = true;
  std::size_t start = 0;
  // Start may reach one past the end, so the last piece is still read; the loop ends once start
  // passes the size.
  while (start <= value.size()) {
    std::size_t end = value.find(u'\\', start);
    if (end == std::u16string::npos) end = value.size();
    // For "%ProgramFiles%\App\" with env giving "C:\Program Files", the pieces are
    // "%ProgramFiles%" and "App", the trailing empty piece is dropped, and the result is
    // "C:\Program Files\App".
    std::u16string piece = value.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    if (piece == keys::kProductPlaceholder) {
      piece = GetProductName();
    } else if (piece.size() > 2 && piece.front() == u'%' && piece.back() == u'%') {
      for (auto name : kEnvNames)
        if (EqualsIgnoreAsciiCase(std::u16string_view(piece).substr(1, piece.size() - 2), name)) {
          // Without a lookup the piece becomes empty but still gets its separator, so "%WINDIR%\x"
          // gives "\x".
          piece = env ? env(name) : std::u16string();
          break;
        }
    }
    if (!first) out.push_back(u'\\');
    out += piece;
    first = false;
  }
  return out;
}

bool TCompileInfo::HasInstallSearch() const { return !GetValue(keys::kPageFolder, keys::kInstallSearch).empty(); }
TCOMPILE_INSSEARCH_PARMS TCompileInfo::GetInstallSearch() const {
  return ParseInstallSearch(GetValue(keys::kPageFolder, keys::kInstallSearch));
}
bool TCompileInfo::DesktopShortcutWanted() const { return IsYes(keys::kPageTasks, keys::kDesktopShortcut); }
bool TCompileInfo::QuickLaunchShortcutWanted() const { return IsYes(keys::kPageTasks, keys::kQuickLaunchShortcut); }
bool TCompileInfo::ShowInstallDetails() const { return IsEnabled(keys::kPageProgress, keys::kShowInstallDetails); }
std::u16string TCompileInfo::GetRunAppOption() const { return GetValue(keys::kPageFinish, keys::kRunApp); }
std::u16string TCompileInfo::GetHomePageOption() const { return GetValue(keys::kPageFinish, keys::kHomePage); }
std::u16string TCompileInfo::GetReadmeOption() const { return GetValue(keys::kPageFinish, keys::kReadme); }
// Blanks also separate items, so a caption with spaces must be quoted: in "Run app,a.exe" item 1
// is "app".
std::u16string TCompileInfo::GetOptionTarget(std::u16string_view optionValue) { return CommaItem(optionValue, 1); }
std::u16string TCompileInfo::GetOptionCaption(std::u16string_view optionValue) { return CommaItem(optionValue, 0); }

bool TCompileInfo::UninstallEnabled() const { return IsEnabled(keys::kCompile, keys::kUninstaller); }
std::u16string TCompileInfo::GetUninstallName() const {
  return ReplaceAllText(GetValue(keys::kCompile, keys::kUninstallerName), keys::kProductPlaceholder, GetProductName());
}
std::u16string TCompileInfo::GetUninstallDir() const { return GetValue(keys::kCompile, keys::kUninstallerDir); }
std::u16string TCompileInfo::GetUninstallShortcutDir() const {
  return ReplaceAllText(GetValue(keys::kCompile, keys::kUninstallerShortcutDir), keys::kProductPlaceholder, GetProductName());
}

std::u16string TCompileInfo::GetDefaultLanguage() const {
  const std::u16string value = GetValue(keys::kCompile, keys::kLanguages);
  // Only an empty value falls back to the default; a value such as ",x" gives an empty first item.
  if (value.empty()) return keys::kDefaultLanguage;
  return CommaItem(value, 0);
}

// Looks for a comma character in the raw text rather than counting the items that GetLanguages
// returns.
bool TCompileInfo::IsMultiLanguage() const { return GetValue(keys::kCompile, keys::kLanguages).find(u',') != std::u16string::npos; }

std::vector<std::u16string> TCompileInfo::GetLanguages() const { return ParseCommaText(GetValue(keys::kCompile, keys::kLanguages)); }

std::vector<std::u16string> TCompileInfo::GetEnabledPages() const {
  std::vector<std::u16string> pages;
  // Adds one section per matching setting in list order, so a section with two such settings
  // appears twice.
  for (const auto& s : settings_)
    if (s.type == kSettingPageEnabled) pages.push_back(s.section);
  return pages;
}

bool TCompileInfo::HasWizardPages() const {
  for (const auto& s : settings_)
    if (s.type == kSettingPageEnabled) return true;
  return false;
}

std::int64_t TCompileInfo::GetFilesSize() const {
  std::int64_t sum = 0;
  for (const auto& f : files_)
    if (f.kind == kFileKindFile) AddSize(sum, f.size);
  return sum;
}

std::int64_t TCompileInfo::GetSetupFilesSize() const {
  std::int64_t sum = 0;
  for (const auto& f : files_)
    if (f.kind == kFileKindSetupResource || f.kind == kFileKindComponent || f.kind == kFileKindLanguage) AddSize(sum, f.size);
  return sum;
}

std::u16string TCompileInfo::GetLanguageFile() const {
  for (const auto& f : files_)
    if (f.kind == kFileKindLanguage) return f.source;
  return {};
}

std::u16string TCompileInfo::GetComponentNames() const {
  std::vector<std::u16string> names;
  names.reserve(components_.size());
  for (const auto& c : components_) names.push_back(c.name);
  // With no components the result is an empty string; one component with an empty name gives the
  // two-quote text, because WriteCommaText keeps a single empty item.
  if (names.empty()) return {};
  return WriteCommaText(names);
}

void TCompileInfo::SetComponentFile(std::u16string_view oldFile, std::u16string newFile) {
  for (auto& c : components_) {
    // The comparison is exact, case included, unlike the setting lookups. Only the first match
    // changes, and nothing happens when none matches.
    if (c.packageFile == oldFile) {
      c.packageFile = std::move(newFile);
      return;
    }
  }
}

bool ParseBoolText(std::u16string_view text) {
  // Only ASCII letters fold, so "TRUE" and "tRuE" are true but "yes" is false.
  if (EqualsIgnoreAsciiCase(text, u"true")) return true;
  if (text.empty()) return false;
  // Whole numbers: non-zero is true (as boolean text conversions do).
  std::size_t i = (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  if (i == text.size()) return false;
  bool nonZero = false;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    if (text[i] != u'0') nonZero = true;
  }
  return nonZero;
}

TCOMPILE_INSSEARCH_PARMS ParseInstallSearch(std::u16string_view value) {
  const auto items = ParseCommaText(value);
  // Missing positions read as empty, so a short value gives empty strings and false flags.
  auto item = [&](std::size_t i) { return i < items.size() ? items[i] : std::u16string(); };
  TCOMPILE_INSSEARCH_PARMS p;
  p.keyPath = item(0);
  p.valueName = item(1);
  p.showMessage = ParseBoolText(item(2));
  p.quit = ParseBoolText(item(3));
  p.message = item(4);
  p.searchDrives = ParseBoolText(item(5));
  // Position 6 is itself comma text, so it must be quoted in the outer text: in K,V,1,0,"Not
  // found",1,"a.exe,b.exe",1 it yields the two names a.exe and b.exe.
  p.fileNames = ParseCommaText(item(6));
  p.ownFolderFirst = ParseBoolText(item(7));
  return p;
}

std::u16string WriteInstallSearch(const TCOMPILE_INSSEARCH_PARMS& p) {
  // Flags are written as "1" or "0", which ParseBoolText reads back.
  auto b = [](bool v) { return std::u16string(v ? u"1" : u"0"); };
  // The file list is nested comma text. When it holds a comma, the outer WriteCommaText quotes it
  // and doubles any inner quotes, so ParseInstallSearch recovers the same names. An empty list
  // becomes an empty item, which parses back to no names.
  return WriteCommaText({p.keyPath, p.valueName, b(p.showMessage), b(p.quit), p.message, b(p.searchDrives),
                         p.fileNames.empty() ? std::u16string() : WriteCommaText(p.fileNames), b(p.ownFolderFirst)});
}

}  // namespace zuvo::setup
