#include <gtest/gtest.h>

#include <map>
#include <set>

#include "components/uninstaller/uninstall_engine.h"
#include "setup/script/script_records.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Files and folders by path; registry values as "subkey|name" and keys by subkey.
class FakeSystem : public IUninstallSystem {
 public:
  std::set<std::u16string> files, dirs, lockedFiles;
  std::map<std::u16string, std::u16string> runValues;
  std::set<std::u16string> values, keys;
  std::vector<std::u16string> journal;  // every change, in order

  bool FileExists(const std::u16string& p) override { return files.count(p); }
  bool DirectoryExists(const std::u16string& p) override { return dirs.count(p); }
  bool RemoveFile(const std::u16string& p) override {
    if (lockedFiles.count(p)) return false;
    journal.push_back(u"del " + p);
    return files.erase(p) > 0;
  }
  bool RemoveOwnProgram(const std::u16string& p) override { return RemoveFile(p); }
  bool RemoveEmptyDirectory(const std::u16string& p) override {
    for (const auto& f : files)
      if (f.starts_with(p + u"\\")) return false;
    for (const auto& d : dirs)
      if (d.starts_with(p + u"\\")) return false;
    journal.push_back(u"rmdir " + p);
    return dirs.erase(p) > 0;
  }
  void RunAndWait(const std::u16string& c) override { journal.push_back(u"run " + c); }
  std::optional<std::u16string> ReadRunValue(const std::u16string& n) override {
    const auto it = runValues.find(n);
    if (it == runValues.end()) return std::nullopt;
    return it->second;
  }
  void DeleteRunValue(const std::u16string& n) override {
    journal.push_back(u"delrun " + n);
    runValues.erase(n);
  }
  void DeleteValue(RegistryRoot, const std::u16string& k, const std::u16string& n) override {
    journal.push_back(u"delvalue " + k + u"|" + n);
    values.erase(k + u"|" + n);
  }
  void DeleteKeyIfEmpty(RegistryRoot, const std::u16string& k) override {
    for (const auto& v : values)
      if (v.starts_with(k + u"|")) return;
    journal.push_back(u"delkey " + k);
    keys.erase(k);
  }
  void DeleteUninstallKey(const std::u16string& k) override { journal.push_back(u"deluninstall " + k); }
};

const std::u16string kDir = u"C:\\Program Files\\Zuvo盒子";
const std::u16string kExe = kDir + u"\\卸载Zuvo盒子.exe";
const std::u16string kLog = kDir + u"\\卸载Zuvo盒子.log";

UninstallLog ProductLog() {
  UninstallLog log;
  log.productName = u"Zuvo盒子";
  log.keyName = u"GUID";
  log.files = {{kDir, kUnsKindFolder, 0},
               {kDir + u"\\Games", kUnsKindFolder, 0},
               {kDir + u"\\Zuvo.exe", kUnsKindFile, kFileFlagInstall | kFileFlagRunAtStartup},
               {kDir + u"\\TarnelRada.ocx", kUnsKindFile, kFileFlagInstall | kFileFlagRegisterServer | kFileFlagReadOnly},
               {kDir + u"\\m.exe", kUnsKindFile, kFileFlagInstall | kFileFlagSelfRegister},
               {kDir + u"\\never-made.txt", kUnsKindFile, kFileFlagInstall},
               {u"C:\\Desktop\\Zuvo盒子.lnk", kUnsKindFile, 0}};
  log.regValues = {{u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u""},
                   {u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u"InstallDir"},
                   {u"我的电脑\\HKEY_CURRENT_USER\\Software\\Z", u"@"}};
  return log;
}

FakeSystem InstalledSystem() {
  FakeSystem s;
  s.dirs = {kDir, kDir + u"\\Games"};
  s.files = {kDir + u"\\Zuvo.exe", kDir + u"\\TarnelRada.ocx", kDir + u"\\m.exe", u"C:\\Desktop\\Zuvo盒子.lnk", kExe, kLog};
  s.runValues[u"Zuvo.exe"] = u"\"" + kDir + u"\\Zuvo.exe\"";
  s.values = {u"SOFTWARE\\Zuvo|InstallDir", u"Software\\Z|"};
  s.keys = {u"SOFTWARE\\Zuvo", u"Software\\Z"};
  return s;
}

TEST(UninstallEngine, RemovesEverythingInReverseOrder) {
  FakeSystem s = InstalledSystem();
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(result.keptFolders.empty());
  const std::vector<std::u16string> expected = {
      u"run regsvr32.exe /s /u \"" + kDir + u"\\TarnelRada.ocx\"",
      u"run \"" + kDir + u"\\m.exe\" -unInstall",
      u"delrun Zuvo.exe",
      u"del C:\\Desktop\\Zuvo盒子.lnk",
      u"del " + kDir + u"\\m.exe",
      u"del " + kDir + u"\\TarnelRada.ocx",
      u"del " + kDir + u"\\Zuvo.exe",
      u"del " + kLog,
      u"del " + kExe,
      u"rmdir " + kDir + u"\\Games",
      u"rmdir " + kDir,
      u"delvalue Software\\Z|",  // "@" is the default value
      u"delvalue SOFTWARE\\Zuvo|InstallDir",
      u"delkey SOFTWARE\\Zuvo",  // the key-only record, now empty
      u"deluninstall GUID",
  };
  ASSERT_EQ(s.journal.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Utf16ToUtf8(s.journal[i]), Utf16ToUtf8(expected[i])) << i;
  EXPECT_TRUE(s.files.empty());
  EXPECT_TRUE(s.dirs.empty());
}

TEST(UninstallEngine, KeepsUserFilesTheirFoldersAndForeignRunValues) {
  FakeSystem s = InstalledSystem();
  s.files.insert(kDir + u"\\Games\\mygame.swf");
  s.runValues[u"Zuvo.exe"] = u"\"D:\\Other\\Zuvo.exe\"";
  s.values.insert(u"SOFTWARE\\Zuvo|UserSetting");
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.keptFolders, (std::vector<std::u16string>{kDir + u"\\Games", kDir}));
  EXPECT_TRUE(s.files.count(kDir + u"\\Games\\mygame.swf"));
  EXPECT_EQ(s.runValues.count(u"Zuvo.exe"), 1u);  // it names another file
  EXPECT_TRUE(s.keys.count(u"SOFTWARE\\Zuvo"));   // not empty
  EXPECT_FALSE(s.files.count(kExe));
}

TEST(UninstallEngine, AFileThatCannotGoKeepsTheLogAndTheEntry) {
  FakeSystem s = InstalledSystem();
  s.lockedFiles.insert(kDir + u"\\Zuvo.exe");
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.failedFiles, (std::vector<std::u16string>{kDir + u"\\Zuvo.exe"}));
  EXPECT_TRUE(s.files.count(kLog));
  EXPECT_TRUE(s.files.count(kExe));
  for (const auto& j : s.journal) EXPECT_FALSE(j.starts_with(u"deluninstall"));
}

}  // namespace
}  // namespace zuvo::setup
