// Settings lookup and the derived getters of TCompileInfo.
#include <gtest/gtest.h>

#include <map>

#include "setup/script/compile_info.h"
#include "setup/script/install_search.h"
#include "setup/script/script_keys.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Section and key are compared with Latin case ignored, and the first stored match is returned, so
// a later duplicate is kept but shadowed. Settings with an empty section are found only by an
// empty section.
TEST(CompileInfoLookup, FirstMatchWinsAndLatinCaseIsIgnored) {
  TCompileInfo info;
  info.AddSetting(u"Compile", u"Key", u"first", kSettingCompile);
  info.AddSetting(u"Compile", u"key", u"second", kSettingCompile);
  info.AddSetting(u"丄", u"k", u"upper trail", kSettingPage);
  info.AddSetting(u"", u"Global", u"g", kSettingGlobal);

  EXPECT_EQ(info.GetValue(u"compile", u"KEY"), u"first");
  EXPECT_EQ(info.GetValue(u"COMPILE", u"key"), u"first");
  // Case folding must therefore not touch bytes inside a double-byte character, or this lookup
  // would return "upper trail".
  EXPECT_EQ(info.GetValue(u"乤", u"k"), u"");  // 丄/乤 differ only in a GBK trail byte A/a
  EXPECT_EQ(info.GetValue(u"丄", u"K"), u"upper trail");
  EXPECT_EQ(info.GetValue(u"", u"global"), u"g");
  EXPECT_EQ(info.GetValue(u"Compile", u"Global"), u"");
  EXPECT_EQ(info.GetValue(u"", u"missing"), u"");

  // Only the first match changes; the shadowed duplicate at index 1 keeps "second".
  info.SetValue(u"COMPILE", u"KEY", u"changed");
  EXPECT_EQ(info.Settings()[0].value, u"changed");
  EXPECT_EQ(info.Settings()[1].value, u"second");
  // SetValue with no matching key adds no setting, so the count stays at the four added above.
  info.SetValue(u"Compile", u"absent", u"x");
  EXPECT_EQ(info.Settings().size(), 4u);
}

// ShowLoadProgress is true only for the exact value 是, and the two enabled flags only for exact
// 启用. A trailing blank or an empty value counts as false.
TEST(CompileInfoLookup, YesAndEnabledAreWholeExactValues) {
  struct Row {
    std::u16string value;
    bool yes;
    bool enabled;
  } rows[] = {{u"是", true, false}, {u"启用", false, true}, {u"否", false, false}, {u"是 ", false, false}, {u"", false, false}};
  for (const auto& r : rows) {
    TCompileInfo info;
    info.AddSetting(u"", keys::kShowLoadProgress, r.value, kSettingGlobal);
    info.AddSetting(u"Compile", keys::kUninstaller, r.value, kSettingCompile);
    info.AddSetting(keys::kPageProgress, keys::kShowInstallDetails, r.value, kSettingPage);
    EXPECT_EQ(info.ShowLoadProgress(), r.yes);
    EXPECT_EQ(info.UninstallEnabled(), r.enabled);
    EXPECT_EQ(info.ShowInstallDetails(), r.enabled);
  }
}

TEST(CompileInfoGetters, DerivedValuesTable) {
  // Unknown names return "?", so a wrong expansion would show up as a stray ? in the result.
  const EnvLookup env = [](std::u16string_view name) -> std::u16string {
    static const std::map<std::u16string, std::u16string> vars = {
        {u"PROGRAMFILES", u"C:\\Program Files"}, {u"WINDIR", u"C:\\windows"}, {u"SYSTEMDRIVE", u"C:"}};
    auto it = vars.find(std::u16string(name));
    return it == vars.end() ? u"?" : it->second;
  };
  struct Row {
    const char16_t* section;
    const char16_t* key;
    std::u16string value;
    // The getters are generic lambdas, each taking the freshly built info by const reference.
    std::function<std::u16string(const TCompileInfo&)> get;
    std::u16string expected;
  } rows[] = {
      {keys::kPageStartMenu, keys::kDefaultFolderName, u"%产品名称%", [](auto& i) { return i.GetStartMenuFolder(); }, u"Demo"},
      {keys::kPageStartMenu, keys::kDefaultFolderName, u"%产品名称%版", [](auto& i) { return i.GetStartMenuFolder(); }, u"%产品名称%版"},
      {keys::kCompile, keys::kUninstallerName, u"卸载%产品名称%", [](auto& i) { return i.GetUninstallName(); }, u"卸载Demo"},
      {keys::kCompile, keys::kUninstallerShortcutDir, u"开始菜单\\%产品名称%\\%产品名称%",
       [](auto& i) { return i.GetUninstallShortcutDir(); }, u"开始菜单\\Demo\\Demo"},
      {keys::kCompile, keys::kLanguages, u"", [](auto& i) { return i.GetDefaultLanguage(); }, u"中文简体"},
      {keys::kCompile, keys::kLanguages, u"中文简体,English", [](auto& i) { return i.GetDefaultLanguage(); }, u"中文简体"},
      {keys::kCompile, keys::kLanguages, u"\"Simplified Chinese\",English", [](auto& i) { return i.GetDefaultLanguage(); },
       u"Simplified Chinese"},
      {keys::kPageFinish, keys::kRunApp, u"运行", [](auto& i) { return TCompileInfo::GetOptionTarget(i.GetRunAppOption()); }, u""},
      {keys::kPageFinish, keys::kRunApp, u"运行,\"C:\\Program Files\\x.exe\"",
       [](auto& i) { return TCompileInfo::GetOptionTarget(i.GetRunAppOption()); }, u"C:\\Program Files\\x.exe"},
      {keys::kPageFinish, keys::kHomePage, u"主页,http://a/", [](auto& i) { return TCompileInfo::GetOptionCaption(i.GetHomePageOption()); },
       u"主页"},
      {keys::kPageFolder, keys::kDefaultInstallPath, u"%programfiles%\\%产品名称%", [&](auto& i) { return i.GetDefaultInstallPath(env); },
       u"C:\\Program Files\\Demo"},
      {keys::kPageFolder, keys::kDefaultInstallPath, u"%WINDIR%x\\a", [&](auto& i) { return i.GetDefaultInstallPath(env); },
       u"%WINDIR%x\\a"},
      {keys::kPageFolder, keys::kDefaultInstallPath, u"%SystemDrive%\\\\Games\\", [&](auto& i) { return i.GetDefaultInstallPath(env); },
       u"C:\\Games"},
      {keys::kPageFolder, keys::kDefaultInstallPath, u"D:\\乗\\%产品名称%", [&](auto& i) { return i.GetDefaultInstallPath(env); },
       u"D:\\乗\\Demo"},
      {keys::kPageFolder, keys::kDefaultInstallPath, u"\\\\srv\\share\\X", [&](auto& i) { return i.GetDefaultInstallPath(env); },
       u"\\\\srv\\share\\X"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.value));
    TCompileInfo info;
    // Every row gets the global product name Demo, so %产品名称% expands to Demo. The row's own
    // setting is stored as kSettingPage whatever its section.
    info.AddSetting(u"", keys::kProductName, u"Demo", kSettingGlobal);
    info.AddSetting(r.section, r.key, r.value, kSettingPage);
    EXPECT_EQ(r.get(info), r.expected);
  }
}

// With no Languages setting the installer is single-language with default 中文简体; two items make it
// multi-language and list them in order.
TEST(CompileInfoGetters, LanguageChoice) {
  TCompileInfo info;
  EXPECT_FALSE(info.IsMultiLanguage());
  EXPECT_EQ(info.GetDefaultLanguage(), u"中文简体");
  info.AddSetting(u"Compile", keys::kLanguages, u"中文简体,English", kSettingCompile);
  EXPECT_TRUE(info.IsMultiLanguage());
  EXPECT_EQ(info.GetLanguages(), (std::vector<std::u16string>{u"中文简体", u"English"}));
}

TEST(CompileInfoGetters, PagesSizesFilesAndComponents) {
  TCompileInfo info;
  EXPECT_FALSE(info.HasWizardPages());
  // Page-enabled entries carry an empty key; the kPicture setting on the same page is not counted
  // as a second page.
  info.AddSetting(u"欢迎页面", u"", u"", kSettingPageEnabled);
  info.AddSetting(u"欢迎页面", keys::kPicture, u"a.bmp", kSettingPage);
  info.AddSetting(u"安装结束", u"", u"", kSettingPageEnabled);
  EXPECT_TRUE(info.HasWizardPages());
  EXPECT_EQ(info.GetEnabledPages(), (std::vector<std::u16string>{u"欢迎页面", u"安装结束"}));

  info.Files().push_back({1, u"a", u"", u"", 10, 0, kFileKindFile, kFileFlagInstall});
  info.Files().push_back({2, u"d\\", u"", u"", kDirectorySize, 0, kFileKindDirectory, kFileFlagInstall});
  info.Files().push_back({3, u"pic.bmp", u"", u"", 100, 0, kFileKindSetupResource, 0});
  info.Files().push_back({4, u"first.ini", u"", u"", 1000, 0, kFileKindLanguage, 0});
  info.Files().push_back({5, u"second.ini", u"", u"", 10000, 0, kFileKindLanguage, 0});
  info.Files().push_back({6, u"b", u"", u"", 20, 0, kFileKindFile, kFileFlagInstall});
  // Only file-kind entries count: 10 + 20 = 30. The directory, the resource and the language files
  // are left out.
  EXPECT_EQ(info.GetFilesSize(), 30);
  // Resource plus language files: 100 + 1000 + 10000 = 11100.
  EXPECT_EQ(info.GetSetupFilesSize(), 11100);
  // The first language file in list order wins.
  EXPECT_EQ(info.GetLanguageFile(), u"first.ini");

  // This entry has no install flag yet is still summed because it is file-kind, so the total would
  // be 30 + INT64_MAX.
  info.Files().push_back({7, u"huge", u"", u"", INT64_MAX, 0, kFileKindFile, 0});
  EXPECT_EQ(info.GetFilesSize(), INT64_MAX);  // saturates instead of overflowing

  info.Components().push_back({u"VC 2008", 1, u"", u"D:\\vc.exe", 0, u"", u"", u"", u""});
  info.Components().push_back({u"DX", 2, u"", u"D:\\vc.exe", 0, u"", u"", u"", u""});
  // A name holding a blank is quoted as in WriteCommaText, while DX is written bare.
  EXPECT_EQ(info.GetComponentNames(), u"\"VC 2008\",DX");
  info.SetComponentFile(u"d:\\VC.exe", u"T:\\x.exe");  // exact comparison only
  EXPECT_EQ(info.Components()[0].packageFile, u"D:\\vc.exe");
  // Both components hold D:\vc.exe, but only the first match is replaced.
  info.SetComponentFile(u"D:\\vc.exe", u"T:\\x.exe");
  EXPECT_EQ(info.Components()[0].packageFile, u"T:\\x.exe");
  EXPECT_EQ(info.Components()[1].packageFile, u"D:\\vc.exe");
}

// Latin case is ignored, so both X and x are replaced. ReplaceFirstText thus hits %S before %s. An
// empty pattern leaves the text unchanged rather than looping.
TEST(CompileInfoGetters, ReplaceText) {
  EXPECT_EQ(ReplaceAllText(u"aXbxc", u"x", u"--"), u"a--b--c");
  EXPECT_EQ(ReplaceAllText(u"aaa", u"a", u"aa"), u"aaaaaa");  // goes on behind each replacement
  EXPECT_EQ(ReplaceFirstText(u"%S %s", u"%s", u"N"), u"N %s");
  EXPECT_EQ(ReplaceAllText(u"乤丄", u"丄", u"x"), u"乤x");
  EXPECT_EQ(ReplaceAllText(u"abc", u"", u"x"), u"abc");
}

// The fields come in order: key path, value name, show message, quit, message, search drives, file
// names (itself a quoted comma list) and own folder first.
TEST(InstallSearch, ParseTable) {
  auto full = ParseInstallSearch(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo,Path,1,True,\"not found, sorry\",1,\"Demo.exe,\"\"My Game.exe\"\"\",1");
  EXPECT_EQ(full.keyPath, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo");
  EXPECT_EQ(full.valueName, u"Path");
  EXPECT_TRUE(full.showMessage);
  EXPECT_TRUE(full.quit);
  EXPECT_EQ(full.message, u"not found, sorry");
  EXPECT_TRUE(full.searchDrives);
  EXPECT_EQ(full.fileNames, (std::vector<std::u16string>{u"Demo.exe", u"My Game.exe"}));
  EXPECT_TRUE(full.ownFolderFirst);
  // The round trip checks that the nested quoting of the file list and of the comma in the message
  // survives writing.
  EXPECT_EQ(ParseInstallSearch(WriteInstallSearch(full)).fileNames, full.fileNames);
  EXPECT_EQ(ParseInstallSearch(WriteInstallSearch(full)).message, full.message);

  // Missing trailing fields fall back to false or empty.
  auto shortValue = ParseInstallSearch(u"HKEY_CURRENT_USER\\X,V,1");
  EXPECT_TRUE(shortValue.showMessage);
  EXPECT_FALSE(shortValue.quit);
  EXPECT_EQ(shortValue.message, u"");
  EXPECT_FALSE(shortValue.searchDrives);
  EXPECT_TRUE(shortValue.fileNames.empty());
  EXPECT_FALSE(shortValue.ownFolderFirst);

  struct Row {
    std::u16string text;
    bool value;
  } bools[] = {{u"1", true}, {u"True", true}, {u"true", true}, {u"-1", true}, {u"0", false},
               {u"False", false}, {u"", false}, {u"yes", false}, {u"是", false}, {u"1x", false}};
  // Only 1, -1 and true in any case count as true. Partial numbers such as 1x and any other word
  // are false.
  for (const auto& b : bools) EXPECT_EQ(ParseBoolText(b.text), b.value) << Utf16ToUtf8(b.text);
}

// A folder tree in memory: path -> entries.
class FakeTree : public ISearchFileSystem {
 public:
  // Folders are keyed by path with a trailing backslash; an unknown folder lists as empty.
  std::map<std::u16string, std::vector<SearchDirEntry>> folders;
  std::vector<SearchDirEntry> List(const std::u16string& folder) override {
    auto it = folders.find(folder);
    return it == folders.end() ? std::vector<SearchDirEntry>{} : it->second;
  }
};

// Progress reports each folder entered and each file checked. The search stops at the first
// case-insensitive match, so C:\B is never visited. The result is the folder without its trailing
// backslash.
TEST(InstallSearch, DiskSearchIsDepthFirstAndSkipsLinks) {
  FakeTree fs;
  fs.folders[u"C:\\"] = {{u".", true, false}, {u"..", true, false}, {u"A", true, false}, {u"B", true, false}, {u"loop", true, true}};
  fs.folders[u"C:\\A\\"] = {{u"Deep", true, false}};
  fs.folders[u"C:\\A\\Deep\\"] = {{u"GAME.EXE", false, false}};
  fs.folders[u"C:\\B\\"] = {{u"game.exe", false, false}};
  fs.folders[u"C:\\loop\\"] = {{u"loop", true, true}};
  fs.folders[u"D:\\Setup\\"] = {{u"x.txt", false, false}};
  std::vector<std::u16string> visited;
  const auto progress = [&](const std::u16string& p) { visited.push_back(p); };

  EXPECT_EQ(SearchFileInDir(u"C:\\", {u"game.exe"}, fs, progress), u"C:\\A\\Deep");
  EXPECT_EQ(visited, (std::vector<std::u16string>{u"C:\\A", u"C:\\A\\Deep", u"C:\\A\\Deep\\GAME.EXE"}));

  TCOMPILE_INSSEARCH_PARMS parms;
  parms.fileNames = {u"x.txt"};
  parms.ownFolderFirst = true;
  // With ownFolderFirst the setup folder is checked before the drives, and its trailing backslash
  // is dropped from the result.
  EXPECT_EQ(FindInstallPathOnDisk(parms, u"D:\\Setup\\", {u"C:\\"}, fs, nullptr), u"D:\\Setup");
  parms.fileNames = {u"none"};
  visited.clear();
  EXPECT_EQ(FindInstallPathOnDisk(parms, u"D:\\Setup", {u"C:\\"}, fs, progress), u"");
  // The link folder is reported but never entered.
  EXPECT_EQ(visited.back(), u"C:\\loop");
  parms.fileNames = {u"game.exe"};
  parms.ownFolderFirst = false;
  // Without ownFolderFirst only the drives are searched, depth-first as above.
  EXPECT_EQ(FindInstallPathOnDisk(parms, u"D:\\Setup", {u"C:\\"}, fs, nullptr), u"C:\\A\\Deep");
}

}  // namespace
}  // namespace zuvo::setup
