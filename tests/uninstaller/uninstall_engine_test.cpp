/*
 * Runs RunUninstall and CheckLogHeader against FakeSystem, an in-memory IUninstallSystem that
 * writes each change it makes to its journal. ProductLog and InstalledSystem build a log and a
 * system that match. Each test changes one thing, such as a lock, a held program, a user file or a
 * header field. It then checks the result's lists, the order of the journal and what is left in
 * the sets. The header tests check that the key name, product name, DisplayVersion and
 * UninstallString must agree, and that no check writes to the journal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "components/uninstaller/uninstall_engine.h"
#include "setup/script/uninstall_log.h"
#include "setup/script/script_records.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Files and folders by path; registry values as "subkey|name" and keys by subkey.
class FakeSystem : public IUninstallSystem {
 public:
  // lockedFiles fail both RemoveFile and RemoveOwnProgram, while heldFiles fail only RemoveFile;
  // RemoveOwnProgram turns a held file into a removal at restart.
  std::set<std::u16string> files, dirs, lockedFiles, lockedDirs, heldFiles, lockedValues;
  std::u16string parkAt;  // a held program is moved here (else it stays in place) and goes at restart
  std::map<std::u16string, std::u16string> runValues;
  std::set<std::u16string> values, keys;
  std::map<std::u16string, UninstallEntryValues> uninstallKeys;
  // The ordering tests compare this list entry by entry, so any change to what a method records
  // changes what they expect.
  std::vector<std::u16string> journal;  // every change, in order

  bool FileExists(const std::u16string& p) override { return files.count(p); }
  bool DirectoryExists(const std::u16string& p) override { return dirs.count(p); }
  // The backslash after the folder limits matches to paths inside it, so a sibling such as
  // "Zuvo盒子2\\a" is not counted.
  std::vector<std::u16string> FilesBelow(const std::u16string& folder) override {
    std::vector<std::u16string> out;
    for (const auto& f : files)
      if (f.starts_with(folder + u"\\")) out.push_back(f);
    return out;
  }
  bool RemoveFile(const std::u16string& p) override {
    // Refuses before anything is recorded, so a failed delete leaves no trace in the journal.
    if (lockedFiles.count(p) || heldFiles.count(p)) return false;
    journal.push_back(u"del " + p);
    return files.erase(p) > 0;
  }
  // With parkAt empty the file stays in files under its own path, and its folder is then not
  // empty; with parkAt set the file leaves files and pending names the new location.
  RemoveOutcome RemoveOwnProgram(const std::u16string& p, std::u16string& pending) override {
    if (lockedFiles.count(p)) return RemoveOutcome::kFailed;
    if (heldFiles.count(p)) {
      pending = parkAt.empty() ? p : parkAt;
      if (!parkAt.empty()) files.erase(p);
      journal.push_back(u"restart " + pending);
      return RemoveOutcome::kAtRestart;
    }
    return RemoveFile(p) ? RemoveOutcome::kRemoved : RemoveOutcome::kFailed;
  }
  // Checks for emptiness before the lock, so a locked folder that still holds files reports
  // kNotEmpty, not kFailed.
  FolderOutcome RemoveEmptyDirectory(const std::u16string& p) override {
    for (const auto& f : files)
      if (f.starts_with(p + u"\\")) return FolderOutcome::kNotEmpty;
    for (const auto& d : dirs)
      if (d.starts_with(p + u"\\")) return FolderOutcome::kNotEmpty;
    if (lockedDirs.count(p)) return FolderOutcome::kFailed;
    journal.push_back(u"rmdir " + p);
    dirs.erase(p);
    return FolderOutcome::kRemoved;
  }
  // Records a restart but leaves dirs unchanged, so tests check for this removal only in the
  // journal and in result.atRestart.
  bool RemoveDirectoryAtRestart(const std::u16string& p) override {
    journal.push_back(u"restart " + p);
    return true;
  }
  void RunAndWait(const std::u16string& c) override { journal.push_back(u"run " + c); }
  std::optional<std::u16string> ReadRunValue(const std::u16string& n) override {
    const auto it = runValues.find(n);
    if (it == runValues.end()) return std::nullopt;
    return it->second;
  }
  bool DeleteRunValue(const std::u16string& n) override {
    journal.push_back(u"delrun " + n);
    runValues.erase(n);
    return true;
  }
  // Locks are keyed "subkey|name", the same form used in values.
  bool DeleteValue(RegistryRoot, const std::u16string& k, const std::u16string& n) override {
    if (lockedValues.count(k + u"|" + n)) return false;
    journal.push_back(u"delvalue " + k + u"|" + n);
    values.erase(k + u"|" + n);
    return true;
  }
  // A key that still has values gives true with nothing recorded, so the engine cannot tell it was
  // kept. Only the keys set shows that it stayed.
  bool DeleteKeyIfEmpty(RegistryRoot, const std::u16string& k) override {
    for (const auto& v : values)
      if (v.starts_with(k + u"|")) return true;
    journal.push_back(u"delkey " + k);
    keys.erase(k);
    return true;
  }
  std::optional<UninstallEntryValues> ReadUninstallKey(const std::u16string& k) override {
    const auto it = uninstallKeys.find(k);
    if (it == uninstallKeys.end()) return std::nullopt;
    return it->second;
  }
  // Matches only the quoted form of path, exactly as InstalledSystem writes UninstallString.
  bool AnyUninstallKeyNames(const std::u16string& path) override {
    for (const auto& [k, v] : uninstallKeys)
      if (v.uninstallString == u"\"" + path + u"\"") return true;
    return false;
  }
  bool DeleteUninstallKey(const std::u16string& k) override {
    journal.push_back(u"deluninstall " + k);
    uninstallKeys.erase(k);
    return true;
  }
};

// The non-ASCII product name tests the UTF-16 paths and the GBK byte counts in the header cases.
const std::u16string kDir = u"C:\\Program Files\\Zuvo盒子";
const std::u16string kExe = kDir + u"\\卸载Zuvo盒子.exe";
const std::u16string kLog = kDir + u"\\卸载Zuvo盒子.log";

UninstallLog ProductLog() {
  UninstallLog log;
  log.productName = u"Zuvo盒子";
  log.keyName = u"GUID";
  // kExe and kLog are not in the log; RunUninstall is given them as separate arguments.
  // never-made.txt has no file in InstalledSystem, so the uninstall must skip it.
  log.files = {{kDir, kUnsKindFolder, 0},
               {kDir + u"\\Games", kUnsKindFolder, 0},
               {kDir + u"\\Zuvo.exe", kUnsKindFile, kFileFlagInstall | kFileFlagRunAtStartup},
               {kDir + u"\\TarnelRada.ocx", kUnsKindFile, kFileFlagInstall | kFileFlagRegisterServer | kFileFlagReadOnly},
               {kDir + u"\\m.exe", kUnsKindFile, kFileFlagInstall | kFileFlagSelfRegister},
               {kDir + u"\\npGameData.DLL", kUnsKindFile, kFileFlagInstall | kFileFlagKeep},
               {kDir + u"\\never-made.txt", kUnsKindFile, kFileFlagInstall},
               {u"C:\\Desktop\\Zuvo盒子.lnk", kUnsKindFile, 0}};
  // Roots carry a display prefix that the engine strips, passing the root separately. The first
  // record has an empty name and stands for the key itself. "@" stands for the default value,
  // whose name is empty.
  log.regValues = {{u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u""},
                   {u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u"InstallDir"},
                   {u"我的电脑\\HKEY_CURRENT_USER\\Software\\Z", u"@"}};
  return log;
}

FakeSystem InstalledSystem() {
  FakeSystem s;
  s.dirs = {kDir, kDir + u"\\Games"};
  // Only kExe and kLog exist here without being logged.
  s.files = {kDir + u"\\Zuvo.exe", kDir + u"\\TarnelRada.ocx", kDir + u"\\m.exe", kDir + u"\\npGameData.DLL",
             u"C:\\Desktop\\Zuvo盒子.lnk", kExe, kLog};
  s.runValues[u"Zuvo.exe"] = u"\"" + kDir + u"\\Zuvo.exe\"";
  s.values = {u"SOFTWARE\\Zuvo|InstallDir", u"Software\\Z|"};
  s.keys = {u"SOFTWARE\\Zuvo", u"Software\\Z"};
  // The three fields give DisplayName, DisplayVersion and UninstallString. DisplayName must be the
  // product name followed by the version, which is why the header cases write names ending in
  // "3.0".
  s.uninstallKeys[u"GUID"] = {u"Zuvo盒子3.0", u"3.0", u"\"" + kExe + u"\""};
  return s;
}

TEST(UninstallEngine, RemovesEverythingInReverseOrderTheLogAndTheKeyLast) {
  FakeSystem s = InstalledSystem();
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(result.keptFolders.empty());
  EXPECT_TRUE(result.keptFiles.empty());
  EXPECT_TRUE(result.atRestart.empty());
  // First the servers are unregistered and self-registered programs are run, then the Run value is
  // deleted. Logged files follow in reverse order, then registry values and now-empty keys, then
  // folders. The uninstaller, its Uninstall entry, its log and finally its own folder come last.
  // The missing never-made.txt has no entry.
  const std::vector<std::u16string> expected = {
      u"run regsvr32.exe /s /u \"" + kDir + u"\\TarnelRada.ocx\"",
      u"run \"" + kDir + u"\\m.exe\" -unInstall",
      u"delrun Zuvo.exe",
      u"del C:\\Desktop\\Zuvo盒子.lnk",
      u"del " + kDir + u"\\npGameData.DLL",  // no user files beside it
      u"del " + kDir + u"\\m.exe",
      u"del " + kDir + u"\\TarnelRada.ocx",
      u"del " + kDir + u"\\Zuvo.exe",
      u"delvalue Software\\Z|",  // "@" is the default value
      u"delvalue SOFTWARE\\Zuvo|InstallDir",
      u"delkey SOFTWARE\\Zuvo",  // the key-only record, now empty
      u"rmdir " + kDir + u"\\Games",
      u"del " + kExe,
      u"deluninstall GUID",
      u"del " + kLog,
      u"rmdir " + kDir,
  };
  ASSERT_EQ(s.journal.size(), expected.size());
  // Converted to UTF-8 so a failure prints readable paths; << i names the step that differs.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Utf16ToUtf8(s.journal[i]), Utf16ToUtf8(expected[i])) << i;
  EXPECT_TRUE(s.files.empty());
  EXPECT_TRUE(s.dirs.empty());
}

// mygame.swf is a user file in Games, and UserSetting is a value that was never logged. The Run
// value here points to a program in D:\\Other.
TEST(UninstallEngine, KeepsUserFilesTheirFoldersTheGameListAndForeignRunValues) {
  FakeSystem s = InstalledSystem();
  s.files.insert(kDir + u"\\Games\\mygame.swf");
  s.runValues[u"Zuvo.exe"] = u"\"D:\\Other\\Zuvo.exe\"";
  s.values.insert(u"SOFTWARE\\Zuvo|UserSetting");
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_TRUE(result.ok());
  // Folders are reported in the order they are tried: Games first, then the top folder that holds
  // it.
  EXPECT_EQ(result.keptFolders, (std::vector<std::u16string>{kDir + u"\\Games", kDir}));
  // The kFileFlagKeep file is kept because a user file remains below its folder; with none, the
  // first test expects it deleted.
  EXPECT_EQ(result.keptFiles, (std::vector<std::u16string>{kDir + u"\\npGameData.DLL"}));
  EXPECT_TRUE(s.files.count(kDir + u"\\Games\\mygame.swf"));
  EXPECT_TRUE(s.files.count(kDir + u"\\npGameData.DLL"));
  // A Run value is deleted only when its data names the logged program.
  EXPECT_EQ(s.runValues.count(u"Zuvo.exe"), 1u);  // it names another file
  EXPECT_TRUE(s.keys.count(u"SOFTWARE\\Zuvo"));   // not empty
  EXPECT_FALSE(s.files.count(kExe));
  EXPECT_FALSE(s.files.count(kLog));
}

// Whatever stays (a file, a folder, a registry value): it is named, and the
// uninstaller, its log and the Uninstall entry stay for a later run.
TEST(UninstallEngine, AnythingThatStaysKeepsTheUninstallerTheLogAndTheEntry) {
  // arrange breaks one thing. The failed fields give the single entry expected in failedFiles or
  // failedRegistry, or none when empty.
  struct Case {
    const char* name;
    void (*arrange)(FakeSystem&);
    std::u16string failedFile, failedRegistry;
  };
  // A failed registry value is named as subkey and value name joined by a backslash, not by the
  // "|" used in FakeSystem.
  const Case cases[] = {
      {"file", [](FakeSystem& s) { s.lockedFiles.insert(kDir + u"\\Zuvo.exe"); }, kDir + u"\\Zuvo.exe", u""},
      {"folder",
       [](FakeSystem& s) { s.lockedDirs.insert(kDir + u"\\Games"); },
       kDir + u"\\Games", u""},
      {"value", [](FakeSystem& s) { s.lockedValues.insert(u"SOFTWARE\\Zuvo|InstallDir"); }, u"",
       u"SOFTWARE\\Zuvo\\InstallDir"},
      {"own program", [](FakeSystem& s) { s.lockedFiles.insert(kExe); }, kExe, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem s = InstalledSystem();
    c.arrange(s);
    const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
    EXPECT_FALSE(result.ok());
    // An empty string in the case stands for an empty list, so each case must fail exactly one
    // item.
    EXPECT_EQ(result.failedFiles, c.failedFile.empty() ? std::vector<std::u16string>{}
                                                        : std::vector<std::u16string>{c.failedFile});
    EXPECT_EQ(result.failedRegistry, c.failedRegistry.empty() ? std::vector<std::u16string>{}
                                                              : std::vector<std::u16string>{c.failedRegistry});
    // In every case the log, the uninstaller, the entry and the top folder all stay, so a later
    // run can start again.
    EXPECT_TRUE(s.files.count(kLog));
    EXPECT_FALSE(result.logRemoved);
    EXPECT_TRUE(s.files.count(kExe));
    EXPECT_TRUE(s.uninstallKeys.count(u"GUID"));
    EXPECT_TRUE(s.dirs.count(kDir));
  }
}

// The folder that holds the uninstaller goes last, after its log and the
// Uninstall entry: when it stays, it is named and the result says the log is
// gone, so the message does not send the user to a log that no longer exists.
TEST(UninstallEngine, AnOwnFolderThatStaysIsNamedWithTheLogGone) {
  FakeSystem s = InstalledSystem();
  s.lockedDirs.insert(kDir);
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  // The own folder is reported in failedFiles, not keptFolders. It is locked rather than still
  // holding something.
  EXPECT_EQ(result.failedFiles, (std::vector<std::u16string>{kDir}));
  EXPECT_TRUE(result.logRemoved);
  EXPECT_FALSE(s.files.count(kLog));
  EXPECT_FALSE(s.uninstallKeys.count(u"GUID"));
}

// parkAt is empty, so kExe stays in place and the folder cannot be removed now. It is scheduled
// for restart after kExe, and no rmdir is tried.
TEST(UninstallEngine, AHeldProgramGoesAtRestartWithItsFolderAndTheRestNow) {
  FakeSystem s = InstalledSystem();
  s.heldFiles.insert(kExe);
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.atRestart, (std::vector<std::u16string>{kExe, kDir}));
  EXPECT_FALSE(s.uninstallKeys.count(u"GUID"));
  EXPECT_FALSE(s.files.count(kLog));
  // The restart of the folder is the last change, after the entry and the log are deleted.
  EXPECT_EQ(Utf16ToUtf8(s.journal.back()), Utf16ToUtf8(u"restart " + kDir));
  EXPECT_FALSE(std::count(s.journal.begin(), s.journal.end(), u"rmdir " + kDir));
}

TEST(UninstallEngine, AHeldProgramMovedOutOfItsFolderLetsTheFolderGoNow) {
  FakeSystem s = InstalledSystem();
  s.heldFiles.insert(kExe);
  s.parkAt = u"C:\\Program Files\\~parked.tmp";
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_TRUE(result.ok());
  // Only the parked copy is listed; kExe itself has already left the folder.
  EXPECT_EQ(result.atRestart, (std::vector<std::u16string>{s.parkAt}));
  // Once the program is parked, the folder is empty, so it goes now as the last step.
  EXPECT_EQ(Utf16ToUtf8(s.journal.back()), Utf16ToUtf8(u"rmdir " + kDir));
  EXPECT_TRUE(s.dirs.empty());
}

TEST(UninstallEngine, AHeldProgramBesideUserFilesKeepsItsFolder) {
  FakeSystem s = InstalledSystem();
  s.heldFiles.insert(kExe);
  s.files.insert(kDir + u"\\我的笔记.txt");
  const auto result = RunUninstall(ProductLog(), kExe, kLog, s);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.atRestart, (std::vector<std::u16string>{kExe}));
  // A user file keeps the folder. It is reported as kept and is not scheduled for restart.
  EXPECT_EQ(result.keptFolders, (std::vector<std::u16string>{kDir}));
}

// The header against the system, before anything is deleted.
TEST(UninstallEngine, HeaderCheckTable) {
  // arrange may change the log, the system or both before CheckLogHeader runs.
  struct Case {
    const char* name;
    void (*arrange)(UninstallLog&, FakeSystem&);
    bool ok;
  };
  // These cases show the check is case-insensitive and accepts an UninstallString with or without
  // quotes. With no entry, it accepts a log whose only path outside kDir is an uninstalled
  // shortcut, or a log with no key name.
  const Case cases[] = {
      {"intact", [](UninstallLog&, FakeSystem&) {}, true},
      {"key name flipped", [](UninstallLog& l, FakeSystem&) { l.keyName = u"GUIE"; }, false},
      {"product name flipped", [](UninstallLog& l, FakeSystem&) { l.productName = u"Zuvo盒乎"; }, false},
      // The header holds the name cut to 255 GBK bytes; DisplayName holds it whole.
      {"product name cut at 255 bytes",
       [](UninstallLog& l, FakeSystem& s) {
         // DisplayName holds 154 characters, longer than any header can store.
         s.uninstallKeys[u"GUID"].displayName = u"Zuvo" + std::u16string(150, u'盒') + u"3.0";
         // In GBK, "Zuvo" is 4 bytes and each 盒 is 2, so 4 + 125 × 2 = 254. One more character
         // would make 256, past the 255-byte field.
         l.productName = u"Zuvo" + std::u16string(125, u'盒');  // 254 bytes: a 255th would split a character
       },
       true},
      {"product name cut short of 255 bytes",
       [](UninstallLog& l, FakeSystem& s) {
         s.uninstallKeys[u"GUID"].displayName = u"Zuvo" + std::u16string(150, u'盒') + u"3.0";
         // 4 + 124 × 2 = 252 bytes, so the name is cut short of where the field would stop. It is
         // refused as a different name, not taken as a prefix.
         l.productName = u"Zuvo" + std::u16string(124, u'盒');
       },
       false},
      {"product name shortened", [](UninstallLog& l, FakeSystem&) { l.productName = u"Zuvo"; }, false},
      {"entry names another uninstaller",
       [](UninstallLog&, FakeSystem& s) { s.uninstallKeys[u"GUID"].uninstallString = u"\"D:\\Zuvo盒子\\卸载Zuvo盒子.exe\""; },
       false},
      {"unquoted UninstallString, other case",
       [](UninstallLog&, FakeSystem& s) { s.uninstallKeys[u"GUID"].uninstallString = u"c:\\program files\\Zuvo盒子\\卸载Zuvo盒子.exe"; },
       true},
      // An install that ended before its entry was written.
      {"no entry, shortcuts outside the folder",
       [](UninstallLog&, FakeSystem& s) { s.uninstallKeys.clear(); }, true},
      {"no entry, a file outside the folder",
       [](UninstallLog& l, FakeSystem& s) {
         // With no entry, an installed file outside kDir is enough to refuse the log.
         s.uninstallKeys.clear();
         l.files.push_back({u"C:\\Windows\\system32\\x.dll", kUnsKindFile, kFileFlagInstall});
       },
       false},
      {"no entry, no key name", [](UninstallLog& l, FakeSystem& s) { s.uninstallKeys.clear(); l.keyName.clear(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UninstallLog log = ProductLog();
    FakeSystem s = InstalledSystem();
    c.arrange(log, s);
    const HeaderCheck check = CheckLogHeader(log, kExe, s);
    EXPECT_EQ(check.ok, c.ok);
    EXPECT_EQ(check.reason.empty(), c.ok);
    // The header check must not change the system in any case.
    EXPECT_TRUE(s.journal.empty());
  }
}

// A product name longer than the header holds, through the recorder's
// encoder, the log decoder and the header check: the header's cut name
// matches the whole DisplayName, and a name that differs within the bytes
// the header keeps still does not.
TEST(UninstallEngine, LongProductNameRoundTripsThroughTheLog) {
  struct Case {
    const char* name;
    std::u16string product;  // 300 characters
  };
  const Case cases[] = {
      {"300 double-byte characters", std::u16string(300, u'盒')},
      {"odd ASCII lead: the cut ends a character short of 255 bytes", u"Zuvo" + std::u16string(296, u'盒')},
      {"odd ASCII lead of five: exactly 255 bytes", u"Zuvo5" + std::u16string(295, u'盒')},
      {"ASCII only", std::u16string(300, u'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every product is longer than the header can hold, so the decoded name is always shorter.
    ASSERT_EQ(c.product.size(), 300u);
    TCustomUnsLib recorder;
    recorder.SetHeaderNames(c.product, u"GUID");
    ASSERT_TRUE(recorder.AddFile(kDir, 0, kUnsKindFolder));
    auto bytes = recorder.Encode();
    ASSERT_TRUE(bytes) << bytes.error().message;
    // The first byte is the length of the header's name. The cases reach 254 or 255: 300 × 盒 gives
    // 127 × 2 = 254, "Zuvo" + 125 × 盒 gives 254, "Zuvo5" + 125 × 盒 gives 255, and 300 × 'z' gives
    // 255.
    EXPECT_GE((*bytes)[0], 254) << "the header's name is as long as its field allows";
    auto log = DecodeUninstallLog(*bytes);
    ASSERT_TRUE(log) << log.error().message;
    ASSERT_LT(log->productName.size(), c.product.size()) << "the header holds it cut";
    EXPECT_TRUE(c.product.starts_with(log->productName));

    FakeSystem s = InstalledSystem();
    s.uninstallKeys[u"GUID"].displayName = c.product + u"3.0";
    const HeaderCheck whole = CheckLogHeader(*log, kExe, s);
    EXPECT_TRUE(whole.ok) << Utf16ToUtf8(whole.reason);

    std::u16string flipped = c.product;
    // Index 10 lies inside the kept bytes in every case, so the change must be caught.
    flipped[10] = flipped[10] == u'盒' ? u'乎' : u'y';
    s.uninstallKeys[u"GUID"].displayName = flipped + u"3.0";
    EXPECT_FALSE(CheckLogHeader(*log, kExe, s).ok) << "a character flipped within the kept bytes";
    // One character shorter than the decoded name, so DisplayName no longer contains the whole
    // header name.
    s.uninstallKeys[u"GUID"].displayName = c.product.substr(0, log->productName.size() - 1) + u"3.0";
    EXPECT_FALSE(CheckLogHeader(*log, kExe, s).ok) << "a DisplayName shorter than the header's name";
    // Same name but a different version, so DisplayName no longer ends in the entry's
    // DisplayVersion.
    s.uninstallKeys[u"GUID"].displayName = c.product + u"3.1";
    EXPECT_FALSE(CheckLogHeader(*log, kExe, s).ok) << "DisplayName must end in DisplayVersion";
    EXPECT_TRUE(s.journal.empty());
  }
}

}  // namespace
}  // namespace zuvo::setup
