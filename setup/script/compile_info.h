#pragma once
// TCompileInfo: the setup script in memory (header and five ordered lists)
// and every question the installer asks of it. Settings are looked up by
// (section, key), ignoring the case of Latin letters only; the first match
// in list order wins.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/expected.h"
#include "setup/script/script_records.h"

namespace zuvo::setup {

// Environment lookup for placeholders ("PROGRAMFILES" -> "C:\Program Files").
using EnvLookup = std::function<std::u16string(std::u16string_view name)>;

class TCompileInfo {
 public:
  // Replaces the content with the script in `script`. Every count, offset and
  // string length is checked against the script's size; on failure the object
  // is left empty and the error says what is damaged.
  [[nodiscard]] Status Parse(std::span<const std::uint8_t> script);

  // Serialises the script: header, then settings, files, registry,
  // shortcuts and components packed in that order with their true offsets
  // and byte sizes. Fails for text GBK cannot hold. Parse(Write()) gives the
  // same model, and Write(Parse(b)) == b for scripts laid out this way.
  [[nodiscard]] Expected<std::vector<std::uint8_t>> Write() const;

  void Clear();

  // --- header ---
  ScriptHeader& Header() { return header_; }
  const ScriptHeader& Header() const { return header_; }
  // Uninstall key name (GUID text without braces) from the header.
  [[nodiscard]] Expected<std::u16string> GetUninstallKeyName() const;
  // Fails when the name is not GBK or longer than 255 bytes.
  [[nodiscard]] Status SetUninstallKeyName(std::u16string_view name);

  // --- lists (mutable: the install rewrites paths in memory) ---
  std::vector<TCOMPILE_INFO_DATA>& Settings() { return settings_; }
  std::vector<TCOMPILE_FILE_DATA>& Files() { return files_; }
  std::vector<TCOMPILE_REG_DATA>& RegValues() { return regValues_; }
  std::vector<TCOMPILE_SHOTCUT_DATA>& Shortcuts() { return shortcuts_; }
  std::vector<TCOMPILE_COMPONENT_DATA>& Components() { return components_; }
  const std::vector<TCOMPILE_INFO_DATA>& Settings() const { return settings_; }
  const std::vector<TCOMPILE_FILE_DATA>& Files() const { return files_; }
  const std::vector<TCOMPILE_REG_DATA>& RegValues() const { return regValues_; }
  const std::vector<TCOMPILE_SHOTCUT_DATA>& Shortcuts() const { return shortcuts_; }
  const std::vector<TCOMPILE_COMPONENT_DATA>& Components() const { return components_; }

  // Appends a setting (for the packer and tests).
  void AddSetting(std::u16string section, std::u16string key, std::u16string value, std::uint8_t type);

  // --- lookup ---
  std::u16string GetValue(std::u16string_view section, std::u16string_view key) const;
  // Overwrites the first match; no insert when there is none.
  void SetValue(std::u16string_view section, std::u16string_view key, std::u16string value);
  // Exactly "是".
  bool IsYes(std::u16string_view section, std::u16string_view key) const;
  // Exactly "启用".
  bool IsEnabled(std::u16string_view section, std::u16string_view key) const;

  // --- global settings ---
  std::u16string GetProductName() const;
  std::u16string GetProductVersion() const;
  std::u16string GetAuthorName() const;
  std::u16string GetAuthorUrl() const;
  bool ShowLoadProgress() const;
  std::u16string GetBackgroundImage() const;
  std::u16string GetBackgroundMusic() const;
  std::u16string GetStartMessage() const;
  bool RebootWanted() const;
  std::u16string GetFinishMessage() const;
  std::u16string GetFinishUrl() const;

  // --- page settings ---
  // 默认文件夹名; exactly "%产品名称%" gives the product name.
  std::u16string GetStartMenuFolder() const;
  // 默认安装路径 with whole pieces %PROGRAMFILES%, %WINDIR%, %SYSTEMDRIVE%
  // (any case) and %产品名称% replaced; a leading "\\" (UNC) is kept.
  std::u16string GetDefaultInstallPath(const EnvLookup& env) const;
  // 自动定位默认安装路径; HasInstallSearch is false when the value is empty.
  bool HasInstallSearch() const;
  TCOMPILE_INSSEARCH_PARMS GetInstallSearch() const;
  bool DesktopShortcutWanted() const;
  bool QuickLaunchShortcutWanted() const;
  bool ShowInstallDetails() const;
  // Finish options: the whole value "caption,target" (empty = absent).
  std::u16string GetRunAppOption() const;
  std::u16string GetHomePageOption() const;
  std::u16string GetReadmeOption() const;
  // Second comma item of an option value (empty when there is none).
  static std::u16string GetOptionTarget(std::u16string_view optionValue);
  // First comma item of an option value.
  static std::u16string GetOptionCaption(std::u16string_view optionValue);

  // --- build settings ---
  bool UninstallEnabled() const;
  std::u16string GetUninstallName() const;  // %产品名称% replaced
  std::u16string GetUninstallDir() const;
  std::u16string GetUninstallShortcutDir() const;  // %产品名称% replaced
  std::u16string GetDefaultLanguage() const;       // "中文简体" when 多语言包 is empty
  bool IsMultiLanguage() const;                    // 多语言包 holds ","
  std::vector<std::u16string> GetLanguages() const;  // 多语言包 as comma items

  // --- pages, files, components ---
  std::vector<std::u16string> GetEnabledPages() const;  // sections of type-3 settings
  bool HasWizardPages() const;
  std::int64_t GetFilesSize() const;       // kind 0
  std::int64_t GetSetupFilesSize() const;  // kinds 2, 3, 4
  std::u16string GetLanguageFile() const;  // source of the first kind-4 entry
  std::u16string GetComponentNames() const;  // comma text of the names
  // The first component whose package file equals `oldFile` exactly.
  void SetComponentFile(std::u16string_view oldFile, std::u16string newFile);

 private:
  ScriptHeader header_{};
  std::vector<TCOMPILE_INFO_DATA> settings_;
  std::vector<TCOMPILE_FILE_DATA> files_;
  std::vector<TCOMPILE_REG_DATA> regValues_;
  std::vector<TCOMPILE_SHOTCUT_DATA> shortcuts_;
  std::vector<TCOMPILE_COMPONENT_DATA> components_;
};

// Every occurrence of `pattern` (Latin letters compared without case) is
// replaced; the search goes on behind each replacement.
std::u16string ReplaceAllText(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement);
std::u16string ReplaceFirstText(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement);

// Boolean text of comma items: "1"/"True" (any case) true; "0", "False",
// empty and anything else false.
bool ParseBoolText(std::u16string_view text);

// Parses the value of 自动定位默认安装路径.
TCOMPILE_INSSEARCH_PARMS ParseInstallSearch(std::u16string_view value);
std::u16string WriteInstallSearch(const TCOMPILE_INSSEARCH_PARMS& parms);

}  // namespace zuvo::setup
