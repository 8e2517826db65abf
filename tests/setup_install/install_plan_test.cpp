/*
 * Tests PlanInstall, which turns a compiled script and the install parameters into an ordered list
 * of actions, a write-ahead uninstall log and an uninstall entry. Every question about existing
 * folders, files and registry values goes through the FakeProbe, so nothing on disk is read.
 * Fixture builds the script, fills parameters with FillInstallParms, and Plan must run
 * ResolveFilePaths before PlanInstall; a refusal from either comes back as a PlanRefusal. Describe
 * turns each action into a short text so a whole plan can be compared line by line. Further tests
 * cover the OS filter, kept files, refusal messages, component choices, log merging on reinstall
 * and shortcut folders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "setup/install/install_paths.h"
#include "setup/install/failure_text.h"
#include "setup/install/install_plan.h"
#include "setup/script/language_texts.h"
#include "setup/script/script_keys.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

namespace k = keys;

// Every answer comes from the public sets, matched by exact text, so a path differing only in
// letter case counts as absent. Tests add files before calling Plan to stand for what is on disk
// before the run.
class FakeProbe : public IInstallProbe {
 public:
  std::set<std::u16string> dirs{u"C:\\", u"C:\\Program Files", u"C:\\users", u"C:\\users\\u",
                                 u"C:\\users\\u\\Desktop", u"C:\\users\\u\\Start Menu\\Programs"};
  std::set<std::u16string> files;
  // ValueExists tells three cases apart: nullopt when the key cannot be opened, false when the key
  // opens but lacks the value, and true when the value exists.
  std::map<std::u16string, bool> values;  // subkey + "|" + value -> exists; absent key: cannot open
  bool DirectoryExists(const std::u16string& p) override { return dirs.count(p) > 0; }
  bool FileExists(const std::u16string& p) override { return files.count(p) > 0; }
  // The root argument is ignored, so one subkey gives the same answer under every root.
  std::optional<bool> ValueExists(RegistryRoot, const std::u16string& subkey, const std::u16string& value) override {
    const auto it = values.find(subkey + u"|" + value);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// Only PROGRAMFILES and SYSTEMDRIVE are set; every other name gives empty text.
std::u16string Env(std::u16string_view name) {
  if (name == u"PROGRAMFILES") return u"C:\\Program Files";
  if (name == u"SYSTEMDRIVE") return u"C:";
  return {};
}

// Any CSIDL other than programs and desktop gives the AppData folder, so the quick-launch row in
// ShortcutFolders resolves under it.
std::u16string Special(int csidl) {
  if (csidl == kCsidlPrograms) return u"C:\\users\\u\\Start Menu\\Programs";
  if (csidl == kCsidlDesktop) return u"C:\\users\\u\\Desktop";
  return u"C:\\users\\u\\AppData";
}

// The size is 100 times the id, so a byte total shows which files were counted; ids 1, 4 and 5
// give 100 + 400 + 500.
TCOMPILE_FILE_DATA File(std::uint32_t id, std::u16string source, std::u16string folder, std::uint16_t flags,
                        std::u16string os = u"") {
  TCOMPILE_FILE_DATA f;
  f.id = id;
  f.source = std::move(source);
  f.installFolder = std::move(folder);
  f.flags = flags;
  f.osFilter = std::move(os);
  f.size = 100 * id;
  return f;
}

// A script with every kind of entry the plan orders.
TCompileInfo FixtureScript() {
  TCompileInfo s;
  s.AddSetting(u"", k::kProductName, u"Zuvo盒子", kSettingGlobal);
  s.AddSetting(u"", k::kProductVersion, u"3.0", kSettingGlobal);
  // With Env and the product name this expands to kDir, the folder every expected path is built
  // from.
  s.AddSetting(k::kPageFolder, k::kDefaultInstallPath, u"%PROGRAMFILES%\\%产品名称%", kSettingPage);
  s.AddSetting(k::kPageStartMenu, k::kDefaultFolderName, u"%产品名称%", kSettingPage);
  s.AddSetting(k::kPageTasks, k::kDesktopShortcut, u"是", kSettingPage);
  // The finish target "bin\zuvo.exe" differs in letter case from file 1's source. The plan still
  // finds it and writes back the installed path, which is checked after the action list.
  s.AddSetting(k::kPageFinish, k::kRunApp, u"\"运行 Zuvo盒子\",bin\\zuvo.exe", kSettingPage);
  s.AddSetting(k::kCompile, k::kUninstaller, u"启用", kSettingCompile);
  s.AddSetting(k::kCompile, k::kUninstallerName, u"卸载%产品名称%", kSettingCompile);
  s.AddSetting(k::kCompile, k::kUninstallerDir, u"操作系统\\默认安装文件夹", kSettingCompile);
  s.AddSetting(k::kCompile, k::kUninstallerShortcutDir, u"开始菜单", kSettingCompile);
  (void)s.SetUninstallKeyName(u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
  auto& files = s.Files();
  // The run-at-startup flag is what yields the "runkey Zuvo.exe=..." action.
  files.push_back(File(1, u"bin\\Zuvo.exe", u"操作系统\\默认安装文件夹", kFileFlagInstall | kFileFlagRunAtStartup));
  // This file is filtered to OS versions 5.1 and 5.2, so on the default 6.1 fixture it gets no
  // action at all.
  files.push_back(File(2, u"bin\\old.dll", u"操作系统\\默认安装文件夹\\xp", kFileFlagInstall | kFileFlagRegisterServer, u"5.1 5.2"));
  // Without kFileFlagInstall, this file is neither copied nor counted in filesToCopy or
  // totalBytes.
  files.push_back(File(3, u"bin\\notinstalled.txt", u"操作系统\\默认安装文件夹", 0));
  files.push_back(File(4, u"bin\\TarnelRada.ocx", u"操作系统\\默认安装文件夹", kFileFlagInstall | kFileFlagRegisterServer));
  // Because of the keep flag, a copy already on disk produces a keep action in place of both the
  // copy and the finish step.
  files.push_back(File(5, u"data\\npGameData.DLL", u"操作系统\\默认安装文件夹", kFileFlagInstall | kFileFlagKeep));
  // A directory entry gets a folders action early and an attr action among the finish steps, but
  // never a copy.
  TCOMPILE_FILE_DATA dir;
  dir.kind = kFileKindDirectory;
  dir.installFolder = u"操作系统\\默认安装文件夹\\Games";
  dir.size = kDirectorySize;
  files.push_back(dir);
  // A record with empty name and data gives a key-only write, shown as "reg SOFTWARE\Zuvo|=". The
  // next record's placeholder becomes the install folder.
  s.RegValues().push_back({u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u"", u"", u"", kRegText});
  s.RegValues().push_back({u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u"InstallDir", u"[安装文件夹]", u"", kRegText});
  // Shortcut targets are rewritten only when they match a source exactly: the "BIN\ZUVO.EXE" link
  // keeps its text. The empty target with kShortcutLinkIfTarget yields no link.
  TCOMPILE_SHOTCUT_DATA link{u"桌面", u"Zuvo盒子", u"bin\\Zuvo.exe", kShortcutLink};
  TCOMPILE_SHOTCUT_DATA otherCase{u"开始菜单", u"Other", u"BIN\\ZUVO.EXE", kShortcutLink};
  TCOMPILE_SHOTCUT_DATA empty{u"开始菜单", u"Nothing", u"", kShortcutLinkIfTarget};
  s.Shortcuts() = {link, otherCase, empty};
  // "运行 库" has a blank in its name and is chosen through a quoted entry. "unticked" is not in
  // parms.components, so it never runs. "present" is chosen, but its detection value is reported
  // to exist, so it is skipped.
  TCOMPILE_COMPONENT_DATA before{u"运行 库", 10, u"", u"C:\\T\\run.msi", kComponentBeforeFiles};
  TCOMPILE_COMPONENT_DATA after{u"after", 20, u"", u"C:\\T\\after.exe", kComponentAfterFiles};
  TCOMPILE_COMPONENT_DATA unticked{u"unticked", 30, u"", u"C:\\T\\no.exe", kComponentBeforeFiles};
  TCOMPILE_COMPONENT_DATA present{u"present", 40, u"", u"C:\\T\\present.exe", kComponentAfterFiles,
                                  u"HKEY_LOCAL_MACHINE\\SOFTWARE\\P", u"Installed"};
  s.Components() = {before, after, unticked, present};
  return s;
}

struct Fixture {
  TCompileInfo script = FixtureScript();
  FakeProbe probe;
  TINSTALL_PROCESS_PARMS parms;
  InstallEnvironment env;
  // The default OS version 6.1 leaves the 5.1/5.2 file out.
  Fixture(int major = 6, int minor = 1) {
    parms = FillInstallParms(script, Env, u"");
    // This overrides what FillInstallParms chose, so every test starts from the same three
    // choices.
    parms.components = u"\"运行 库\",after,present";
    env.env = Env;
    env.specialFolder = Special;
    env.osMajor = major;
    env.osMinor = minor;
    env.probe = &probe;
    probe.values[u"SOFTWARE\\P|Installed"] = true;
  }
  // ResolveFilePaths must run first, because PlanInstall reads the file paths it resolves. Its
  // error is returned as the refusal before any planning is done.
  Expected<InstallPlan, PlanRefusal> Plan() {
    if (auto st = ResolveFilePaths(script, parms, Env); !st) return st.error();
    return PlanInstall(script, parms, env);
  }
};

// The folder that the script's default install path expands to under Env.
const std::u16string kDir = u"C:\\Program Files\\Zuvo盒子";

// Each action becomes its kind plus the fields that identify it, so two plans compare as plain
// text lists.
std::vector<std::u16string> Describe(const InstallPlan& plan) {
  std::vector<std::u16string> out;
  for (const auto& a : plan.actions) {
    switch (a.kind) {
      case ActionKind::kRunProgram: out.push_back(u"run " + a.command); break;
      case ActionKind::kClearAttributes: out.push_back(u"clear " + a.path); break;
      case ActionKind::kMakeFolders: out.push_back(u"folders " + a.path); break;
      case ActionKind::kWriteUninstaller: out.push_back(u"uninstaller " + a.path); break;
      case ActionKind::kSaveLog: out.push_back((a.finalLog ? u"final log " : u"log ") + a.path); break;
      case ActionKind::kCopyFile: out.push_back(u"copy " + a.path); break;
      case ActionKind::kKeepFile: out.push_back(u"keep " + a.path); break;
      case ActionKind::kWriteRegistry: out.push_back(u"reg " + a.reg.subkey + u"|" + a.reg.valueName + u"=" + a.reg.text); break;
      case ActionKind::kMakeLink: out.push_back(u"lnk " + a.path + u"->" + a.target); break;
      case ActionKind::kMakeUrl: out.push_back(u"url " + a.path); break;
      case ActionKind::kAddRunKey: out.push_back(u"runkey " + a.valueName + u"=" + a.text); break;
      case ActionKind::kRunFile: out.push_back(u"runfile " + a.path); break;
      case ActionKind::kImportRegFile: out.push_back(u"regfile " + a.path); break;
      case ActionKind::kSetAttributes: out.push_back(u"attr " + a.path); break;
      case ActionKind::kFinishFile: out.push_back(u"attr+time " + a.path); break;
      case ActionKind::kWriteUninstallKey: out.push_back(u"uninstall key"); break;
    }
  }
  return out;
}

TEST(InstallPlan, FixtureOnSevenIsTheExpectedActionList) {
  // Expected order: before-files components, then clearing and unregistering a control already
  // installed, then the install folder with the uninstaller and its first log. After those come
  // folders and copies, registry writes, shortcuts each after its folder, the run key, and the
  // finish steps with registration before the control's attr+time. Last are the after-files
  // components, the uninstaller link, the final log and the uninstall key.
  Fixture f;
  f.probe.files.insert(kDir + u"\\TarnelRada.ocx");  // a reinstall: the old control is unregistered first
  auto plan = f.Plan();
  // On refusal, the path the refusal names is printed.
  ASSERT_TRUE(plan) << Utf16ToUtf8(plan.error().path);
  // The start-menu folder is the programs folder joined with the default folder name, which
  // expands to the product name.
  const std::u16string sm = u"C:\\users\\u\\Start Menu\\Programs\\Zuvo盒子";
  const std::vector<std::u16string> expected = {
      u"run msiexec.exe /i \"C:\\T\\run.msi\"",
      u"clear " + kDir + u"\\TarnelRada.ocx",
      u"run regsvr32.exe /s /u \"" + kDir + u"\\TarnelRada.ocx\"",
      u"folders " + kDir,
      u"uninstaller " + kDir + u"\\卸载Zuvo盒子.exe",
      u"log " + kDir + u"\\卸载Zuvo盒子.log",
      u"folders " + kDir + u"\\Games",
      u"copy " + kDir + u"\\Zuvo.exe",  // its folder was made for the uninstaller: not walked again
      u"copy " + kDir + u"\\TarnelRada.ocx",
      u"copy " + kDir + u"\\npGameData.DLL",
      u"reg SOFTWARE\\Zuvo|=",
      u"reg SOFTWARE\\Zuvo|InstallDir=" + kDir,
      u"folders C:\\users\\u\\Desktop",
      u"lnk C:\\users\\u\\Desktop\\Zuvo盒子.lnk->" + kDir + u"\\Zuvo.exe",
      u"folders " + sm,
      u"lnk " + sm + u"\\Other.lnk->BIN\\ZUVO.EXE",  // another letter case is not rewritten
      u"runkey Zuvo.exe=\"" + kDir + u"\\Zuvo.exe\"",
      u"attr+time " + kDir + u"\\Zuvo.exe",
      u"run regsvr32.exe /s \"" + kDir + u"\\TarnelRada.ocx\"",
      u"attr+time " + kDir + u"\\TarnelRada.ocx",
      u"attr+time " + kDir + u"\\npGameData.DLL",
      u"attr " + kDir + u"\\Games",
      u"run \"C:\\T\\after.exe\"",
      u"lnk " + sm + u"\\卸载Zuvo盒子.lnk->" + kDir + u"\\卸载Zuvo盒子.exe",
      u"final log " + kDir + u"\\卸载Zuvo盒子.log",
      u"uninstall key",
  };
  const auto got = Describe(*plan);
  // The sizes are checked first, so a missing or extra action stops the test before the pairwise
  // compare. Comparing in UTF-8 keeps failure output readable.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(Utf16ToUtf8(got[i]), Utf16ToUtf8(expected[i])) << i;

  // Only files that are copied count: the XP-only file and the file without
  // the install flag are neither copied nor counted.
  EXPECT_EQ(plan->filesToCopy, 3u);
  // The three copied files have ids 1, 4 and 5, so their sizes add to 1000.
  EXPECT_EQ(plan->totalBytes, 100 + 400 + 500);
  // The finish option found its file ignoring case and was written back.
  EXPECT_EQ(TCompileInfo::GetOptionTarget(f.script.GetRunAppOption()), kDir + u"\\Zuvo.exe");
  // The uninstall string is the quoted uninstaller path, while the icon is the same path unquoted.
  // The display name joins product name and version with no space between.
  EXPECT_EQ(plan->entry.uninstallString, u"\"" + kDir + u"\\卸载Zuvo盒子.exe\"");
  EXPECT_EQ(plan->entry.displayIcon, kDir + u"\\卸载Zuvo盒子.exe");
  EXPECT_EQ(plan->entry.displayName, u"Zuvo盒子3.0");
}

TEST(InstallPlan, WriteAheadLogNamesEverythingCreated) {
  Fixture f;
  auto plan = f.Plan();
  ASSERT_TRUE(plan);
  // The write-ahead log is planned before anything runs, so it must already name everything the
  // actions create.
  const auto& log = plan->plannedLog;
  EXPECT_EQ(log.productName, u"Zuvo盒子");
  EXPECT_EQ(log.keyName, u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
  std::vector<std::u16string> recorded;
  for (const auto& r : log.files) recorded.push_back(r.path);
  // The uninstaller's folder comes first, parents first.
  ASSERT_GE(recorded.size(), 2u);
  EXPECT_EQ(recorded[0], kDir);
  // Every path that a copy, link or URL action writes must appear in the log.
  for (const auto& a : plan->actions) {
    if (a.kind == ActionKind::kCopyFile || a.kind == ActionKind::kMakeLink || a.kind == ActionKind::kMakeUrl)
      EXPECT_NE(std::find(recorded.begin(), recorded.end(), a.path), recorded.end()) << Utf16ToUtf8(a.path);
  }
  // Folders the plan creates are logged too, both under the install folder and in the start menu.
  for (const char16_t* folder : {u"C:\\Program Files\\Zuvo盒子\\Games", u"C:\\users\\u\\Start Menu\\Programs\\Zuvo盒子"})
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), folder), recorded.end()) << Utf16ToUtf8(folder);
  // The uninstaller and its log are not recorded.
  EXPECT_EQ(std::find(recorded.begin(), recorded.end(), plan->uninstallerPath), recorded.end());
  // The two script registry records make two logged values.
  EXPECT_EQ(log.regValues.size(), 2u);
}

// A file or link of a planned name that exists before the run may be the
// user's: the write-ahead log leaves it out (the executor records it once it
// has written it); what does not exist yet is named as before.
TEST(InstallPlan, WriteAheadLogLeavesOutFilesThatAlreadyExist) {
  Fixture f;
  const std::u16string users = kDir + u"\\Zuvo.exe";
  const std::u16string link = u"C:\\users\\u\\Desktop\\Zuvo盒子.lnk";
  // Putting the exe into the probe makes it exist before the run.
  f.probe.files.insert(users);
  auto plan = f.Plan();
  ASSERT_TRUE(plan);
  std::vector<std::u16string> recorded;
  for (const auto& r : plan->plannedLog.files) recorded.push_back(r.path);
  EXPECT_EQ(std::find(recorded.begin(), recorded.end(), users), recorded.end());
  // Still copied: only the log leaves it out.
  const auto got = Describe(*plan);
  EXPECT_NE(std::find(got.begin(), got.end(), u"copy " + users), got.end());
  // A planned file that does not exist yet is still logged.
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), kDir + u"\\TarnelRada.ocx"), recorded.end());

  // This first confirms that the desktop link is logged when absent. Its absence in existingLink
  // can then only come from the file already existing.
  Fixture withLink;
  bool linked = false;
  {
    auto before = withLink.Plan();
    ASSERT_TRUE(before);
    for (const auto& r : before->plannedLog.files) linked = linked || r.path == link;
  }
  ASSERT_TRUE(linked) << "the desktop link is planned";
  Fixture existingLink;
  existingLink.probe.files.insert(link);
  auto plan2 = existingLink.Plan();
  ASSERT_TRUE(plan2);
  for (const auto& r : plan2->plannedLog.files) EXPECT_NE(r.path, link);
}

TEST(InstallPlan, OsFilterCopiesOnXpWithoutPostStepsElsewhere) {
  // On version 5.1 the filtered file is both copied and registered.
  Fixture xp(5, 1);
  auto plan = xp.Plan();
  ASSERT_TRUE(plan);
  const auto got = Describe(*plan);
  const std::u16string old = kDir + u"\\xp\\old.dll";
  EXPECT_NE(std::find(got.begin(), got.end(), u"copy " + old), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), u"run regsvr32.exe /s \"" + old + u"\""), got.end());

  Fixture seven(6, 1);
  auto plan7 = seven.Plan();
  ASSERT_TRUE(plan7);
  // On 6.1 no action names the file at all, not even its registration.
  for (const auto& line : Describe(*plan7)) EXPECT_EQ(line.find(u"old.dll"), std::u16string::npos) << Utf16ToUtf8(line);
}

TEST(InstallPlan, KeptFileIsRecordedButNotOverwritten) {
  Fixture f;
  // The kept file already exists, so it is kept and not copied.
  f.probe.files.insert(kDir + u"\\npGameData.DLL");
  auto plan = f.Plan();
  ASSERT_TRUE(plan);
  const auto got = Describe(*plan);
  EXPECT_NE(std::find(got.begin(), got.end(), u"keep " + kDir + u"\\npGameData.DLL"), got.end());
  for (const auto& line : got) {
    EXPECT_NE(line, u"copy " + kDir + u"\\npGameData.DLL");
    EXPECT_NE(line, u"attr+time " + kDir + u"\\npGameData.DLL");
  }
  // The keep action removes the file from the copy count: 3 drops to 2.
  EXPECT_EQ(plan->filesToCopy, 2u);
}

// Each refusal names its kind and what it is about, so the user reads it in
// the chosen language: in a Chinese run no English word is left once the
// named path is taken out.
TEST(InstallPlan, RefusedBeforeAnythingIsPlanned) {
  // Each row makes one change to a fresh fixture that must make Plan refuse. The row gives the
  // refusal kind and, when not empty, the exact path it names.
  struct Row {
    const char* what;
    std::function<void(Fixture&)> change;
    FailureKind kind;
    std::u16string path;  // what the message names ("" : not checked)
  } rows[] = {
      {"relative install folder", [](Fixture& f) { f.parms.installFolder = u"Zuvo"; }, FailureKind::kNotFullPath, u"Zuvo"},
      {"empty variable", [](Fixture& f) { f.parms.installFolder = u"\\Zuvo"; }, FailureKind::kNotFullPath, u"\\Zuvo"},
      {"relative file folder", [](Fixture& f) { f.script.Files()[0].installFolder = u"指定安装位置\\Games"; },
       FailureKind::kNotFullPath, u""},
      {"parent piece", [](Fixture& f) { f.script.Files()[0].installFolder = u"操作系统\\默认安装文件夹\\..\\..\\x"; },
       FailureKind::kNotFullPath, u""},
      {"bad shortcut name", [](Fixture& f) { f.script.Shortcuts()[0].name = u"..\\evil"; }, FailureKind::kBadItemName, u"..\\evil"},
      {"bad uninstaller name", [](Fixture& f) { f.parms.uninstallerName = u"a/b"; }, FailureKind::kBadItemName, u"a/b"},
      {"bad file name", [](Fixture& f) { f.script.Files()[0].source = u"bin\\CON"; }, FailureKind::kBadItemName, u"bin\\CON"},
      {"non-GBK path", [](Fixture& f) { f.parms.installFolder = u"C:\\Zuvo\u0E01"; }, FailureKind::kPathNotInLog, u"C:\\Zuvo\u0E01"},
      {"Korean install folder", [](Fixture& f) { f.parms.installFolder = u"C:\\게임 폴더\\Zuvo盒子"; }, FailureKind::kPathNotInLog,
       u"C:\\게임 폴더\\Zuvo盒子"},
  };
  // The message texts come from the product language file. A file that cannot be read fails the
  // test with its error.
  auto bytes = ProductLanguageFileBytes();
  ASSERT_TRUE(bytes) << bytes.error().message;
  const IniFile file = IniFile::Parse(*bytes);
  LanguageTexts cn;
  cn.LoadLanguage(u"中文简体", &file);
  for (auto& r : rows) {
    SCOPED_TRACE(r.what);
    Fixture f;
    r.change(f);
    auto plan = f.Plan();
    ASSERT_FALSE(plan);
    EXPECT_EQ(static_cast<int>(plan.error().kind), static_cast<int>(r.kind));
    // Each refusal names something, so the message has a quoted part to find and cut out.
    ASSERT_FALSE(plan.error().path.empty());
    if (!r.path.empty()) EXPECT_EQ(Utf16ToUtf8(plan.error().path), Utf16ToUtf8(r.path));
    FailureFacts facts;
    facts.kind = plan.error().kind;
    facts.path = plan.error().path;
    facts.nothingLeft = true;
    std::u16string shown = FailureMessage(facts, cn, u"Zuvo盒子");
    // The message must hold the named path in double quotes. That part and its two quotes are
    // erased, so only the language text remains.
    const std::size_t at = shown.find(u"\"" + facts.path + u"\"");
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(shown);
    shown.erase(at, facts.path.size() + 2);
    // The check maps ASCII upper-case letters onto lower-case, so it finds any ASCII letter left
    // in the Chinese message.
    EXPECT_EQ(std::find_if(shown.begin(), shown.end(), [](char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }),
              shown.end())
        << Utf16ToUtf8(shown);
  }
}

TEST(InstallPlan, ComponentsFollowTheChoices) {
  Fixture f;
  f.parms.components = u"after";
  // Clearing the values makes every detection key unopenable.
  f.probe.values.clear();  // detection key missing: needed
  auto plan = f.Plan();
  ASSERT_TRUE(plan);
  std::vector<std::u16string> runs;
  for (const auto& a : plan->actions)
    if (a.kind == ActionKind::kRunProgram && a.path.starts_with(u"C:\\T\\")) runs.push_back(a.path);
  EXPECT_EQ(runs, (std::vector<std::u16string>{u"C:\\T\\after.exe"}));

  Fixture all;  // the name with a blank survives the comma text; a present detection value skips
  auto plan2 = all.Plan();
  ASSERT_TRUE(plan2);
  runs.clear();
  for (const auto& a : plan2->actions)
    if (a.kind == ActionKind::kRunProgram && a.path.starts_with(u"C:\\T\\")) runs.push_back(a.path);
  // "unticked" is not chosen and "present" is skipped for its existing value, so only two
  // component runs remain.
  EXPECT_EQ(runs, (std::vector<std::u16string>{u"C:\\T\\run.msi", u"C:\\T\\after.exe"}));
  // The size still counts "present" (10 + 20 + 40) even though it is skipped.
  EXPECT_EQ(GetComponentsSize(all.script, all.parms), 10 + 20 + 40);
}

TEST(InstallPlan, ReinstallKeepsTheEarlierRecords) {
  UninstallLog previous, current;
  previous.productName = u"old";
  previous.files = {{u"C:\\Z", kUnsKindFolder, 0}, {u"C:\\Z\\Skin", kUnsKindFolder, 0}, {u"C:\\Z\\a.exe", kUnsKindFile, 4},
                    {u"C:\\Z\\gone.dll", kUnsKindFile, 4}};
  previous.regValues = {{u"x\\HKEY_LOCAL_MACHINE\\S", u""}, {u"x\\HKEY_LOCAL_MACHINE\\S", u"Old"}};
  current.productName = u"new";
  current.files = {{u"C:\\Z\\A.EXE", kUnsKindFile, 4}, {u"C:\\Z\\b.exe", kUnsKindFile, 4}};
  current.regValues = {{u"x\\HKEY_LOCAL_MACHINE\\S", u""}};
  // Earlier records are kept first, in their order, except those a current record repeats ignoring
  // case; "a.exe" gives way to "A.EXE". The current records follow in their own order. Registry
  // values merge the same way, so "Old" comes before the repeated default value. The product name
  // comes from the current log.
  const UninstallLog merged = MergeUninstallLogs(previous, current);
  EXPECT_EQ(merged.productName, u"new");
  const std::vector<TUNS_FILE_DATA> files = {{u"C:\\Z", kUnsKindFolder, 0}, {u"C:\\Z\\Skin", kUnsKindFolder, 0},
                                             {u"C:\\Z\\gone.dll", kUnsKindFile, 4}, {u"C:\\Z\\A.EXE", kUnsKindFile, 4},
                                             {u"C:\\Z\\b.exe", kUnsKindFile, 4}};
  EXPECT_EQ(merged.files, files);
  const std::vector<TUNS_REG_DATA> values = {{u"x\\HKEY_LOCAL_MACHINE\\S", u"Old"}, {u"x\\HKEY_LOCAL_MACHINE\\S", u""}};
  EXPECT_EQ(merged.regValues, values);
}

TEST(InstallPlan, ALinkToAProgramAtADriveRootStartsInTheRootItself) {
  // "D:" alone would be the current folder of drive D, not its root.
  Fixture f;
  f.parms.installFolder = u"D:\\";
  auto plan = f.Plan();
  ASSERT_TRUE(plan) << Utf16ToUtf8(plan.error().path);
  int links = 0;
  for (const auto& a : plan->actions) {
    // Only links whose target sits directly in D:\, with no "\" after the root, are checked.
    if (a.kind != ActionKind::kMakeLink || a.target.rfind(u"D:\\", 0) != 0 || a.target.find(u'\\', 3) != std::u16string::npos) continue;
    ++links;
    // The work folder must be "D:\" and not "D:", as the test's opening comment explains.
    EXPECT_EQ(a.workFolder, u"D:\\") << Utf16ToUtf8(a.path);
  }
  EXPECT_GT(links, 0);
}

TEST(InstallPlan, ShortcutFolders) {
  // Only the fields ShortcutFolder reads are set.
  TINSTALL_PROCESS_PARMS p;
  p.startMenuFolder = u"Zuvo盒子";
  p.desktopShortcuts = 1;
  p.quickLaunchShortcuts = 1;
  struct Row {
    std::u16string location, folder;
  } rows[] = {
      {u"开始菜单", u"C:\\users\\u\\Start Menu\\Programs\\Zuvo盒子"},
      {u"开始菜单\\工具\\", u"C:\\users\\u\\Start Menu\\Programs\\Zuvo盒子\\工具"},
      {u"桌面", u"C:\\users\\u\\Desktop"},
      {u"快速启动栏", u"C:\\users\\u\\AppData\\Microsoft\\Internet Explorer\\Quick Launch"},
      {u"别处", u""},
      {u"", u""},
  };
  // A start-menu location resolves under the programs folder plus startMenuFolder, and a
  // subfolder's trailing separator is dropped. Quick launch resolves under the AppData folder. An
  // unknown or empty location gives empty text.
  for (const auto& r : rows) EXPECT_EQ(ShortcutFolder(r.location, p, Special), r.folder) << Utf16ToUtf8(r.location);
  p.desktopShortcuts = 0;
  // With desktopShortcuts at 0 the desktop location gives empty text, so no desktop link is
  // planned.
  EXPECT_EQ(ShortcutFolder(u"桌面", p, Special), u"");
}

}  // namespace
}  // namespace zuvo::setup
