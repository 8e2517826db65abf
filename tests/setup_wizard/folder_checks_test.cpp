/*
 * Tests the wizard's folder rules against FakeDisk, a table of existing paths, read-only folders
 * and free space per root. CheckInstallFolder takes the folder, the longest path length added
 * beneath it, the bytes needed, whether an uninstall log is kept, and the probe. It returns one
 * FolderProblem and, when space is short, the free byte count. The other tests cover free-space
 * text, the text ids behind messages, and the start-menu folder's form and GBK fit.
 */
#include "setup/wizard/folder_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Paths compared as given: the fixture lists what exists.
class FakeDisk : public IFolderProbe {
 public:
  // Maps a path to true for a folder or false for a file. A path that is absent yields nullopt
  // from IsFolder.
  std::map<std::u16string, bool> entries;  // path -> is folder
  std::set<std::u16string> readOnly;
  // FreeBytes returns the first root, in map order, that prefixes the folder. The match is
  // case-sensitive, so "d:\" has no known free space.
  std::map<std::u16string, std::int64_t> freeByRoot;

  std::optional<bool> IsFolder(const std::u16string& path) override {
    auto it = entries.find(path);
    if (it == entries.end()) return std::nullopt;
    return it->second;
  }
  bool CanCreateFileIn(const std::u16string& folder) override { return !readOnly.count(folder); }
  std::optional<std::int64_t> FreeBytes(const std::u16string& folder) override {
    for (auto& [root, bytes] : freeByRoot)
      if (folder.starts_with(root)) return bytes;
    return std::nullopt;
  }
};

// C:, d: and a share exist. C:\Program Files\Zuvo.exe is a file, C:\Locked refuses new files, and
// free space is known only for C: and the share.
FakeDisk Disk() {
  FakeDisk d;
  d.entries = {{u"C:\\", true},          {u"C:\\Program Files", true}, {u"C:\\Program Files\\Zuvo.exe", false},
               {u"d:\\", true},          {u"\\\\srv\\share\\", true},  {u"C:\\Locked", true},
               {u"\\\\srv\\share\\games", true}};
  d.readOnly = {u"C:\\Locked"};
  d.freeByRoot = {{u"C:\\", 1000}, {u"\\\\srv\\share\\", 50}};
  return d;
}

// Among the refusals: "C:" and "C:abc" are drive-relative, and "\\\share" has an empty server. con
// and LPT1.txt are device names. Names ending in a dot or a blank are refused, and so is the empty
// part made by a doubled backslash. A trailing backslash is accepted.
TEST(InstallFolderChecks, EveryRefusalAndTheAcceptedForms) {
  struct Row {
    const char16_t* folder;
    FolderProblem problem;
    bool logged = true;  // the install keeps an uninstall log
  } rows[] = {
      {u"C:\\Program Files\\Zuvo盒子 游戏", FolderProblem::kNone},
      {u"C:\\Program Files\\Zuvo\\", FolderProblem::kNone},
      {u"d:\\games", FolderProblem::kNone},                      // lower-case drive
      {u"\\\\srv\\share\\games\\Zuvo", FolderProblem::kNone},   // UNC
      {u"Zuvo", FolderProblem::kNotAbsolute},
      {u"abc", FolderProblem::kNotAbsolute},
      {u"C:", FolderProblem::kNotAbsolute},
      {u"C:abc", FolderProblem::kNotAbsolute},
      {u"\\Zuvo", FolderProblem::kNotAbsolute},
      {u"\\\\srv", FolderProblem::kNotAbsolute},
      {u"\\\\\\share", FolderProblem::kNotAbsolute},
      {u"C:\\a<b", FolderProblem::kBadName},
      {u"C:\\a?b", FolderProblem::kBadName},
      {u"C:\\a/b", FolderProblem::kBadName},
      {u"C:\\x\\con", FolderProblem::kBadName},
      {u"C:\\LPT1.txt", FolderProblem::kBadName},
      {u"C:\\Zuvo.", FolderProblem::kBadName},
      {u"C:\\Zuvo \\x", FolderProblem::kBadName},
      {u"C:\\a\\\\b", FolderProblem::kBadName},
      {u"Q:\\x", FolderProblem::kUnreachable},                                // no such drive
      {u"C:\\Program Files\\Zuvo.exe\\sub", FolderProblem::kUnreachable},     // a file in the way
      {u"C:\\Locked\\Zuvo", FolderProblem::kUnreachable},                     // probe file refused
      // The uninstall log holds GBK text: a name it cannot hold is refused
      // when there is a log, before the missing folder's other checks.
      {u"C:\\게임 폴더\\Zuvo盒子", FolderProblem::kNotInLog},                      // Korean
      {u"C:\\Games \U0001F3AE\\Zuvo盒子", FolderProblem::kNotInLog},              // an emoji
      {u"C:\\Cafe\u0301 Spiele\\Zuvo盒子", FolderProblem::kNotInLog},             // e + combining acute
      {u"Q:\\게임", FolderProblem::kNotInLog},                                      // before the drive is looked at
      {u"C:\\Caf\u00E9 遊戲\\Zuvo盒子", FolderProblem::kNone},                     // precomposed é and 遊 are in GBK
      {u"C:\\게임 폴더\\Zuvo盒子", FolderProblem::kNone, false},                    // no log: nothing to hold it
  };
  int index = 0;
  for (const Row& r : rows) {
    FakeDisk disk = Disk();
    // Each row uses a fresh disk, 20 for the added length and 0 bytes needed, so free space never
    // decides a row.
    EXPECT_EQ(CheckInstallFolder(r.folder, 20, 0, r.logged, disk).problem, r.problem) << "row " << index;
    ++index;
  }
}

// The folder is 3 + 200 = 203 characters. Adding 56 gives 259, which is accepted; adding 57 gives
// 260, which is refused.
TEST(InstallFolderChecks, LengthLimitCountsTheLongestInstalledPath) {
  FakeDisk disk = Disk();
  const std::u16string base = u"C:\\" + std::u16string(200, u'a');
  EXPECT_EQ(CheckInstallFolder(base, 56, 0, true, disk).problem, FolderProblem::kNone);  // 203 + 56 = 259
  EXPECT_EQ(CheckInstallFolder(base, 57, 0, true, disk).problem, FolderProblem::kTooLong);
}

// lowFreeBytes is set, holding the free count, only when the bytes needed exceed it: 1001 against
// 1000 asks, 1000 does not. A share uses its root's space, and unknown space never asks.
TEST(InstallFolderChecks, LowSpaceAsksWithBothSizes) {
  FakeDisk disk = Disk();
  FolderCheck check = CheckInstallFolder(u"C:\\Program Files\\Z", 10, 1001, true, disk);
  EXPECT_EQ(check.problem, FolderProblem::kNone);
  ASSERT_TRUE(check.lowFreeBytes);
  EXPECT_EQ(*check.lowFreeBytes, 1000);
  EXPECT_FALSE(CheckInstallFolder(u"C:\\Program Files\\Z", 10, 1000, true, disk).lowFreeBytes);
  EXPECT_TRUE(CheckInstallFolder(u"\\\\srv\\share\\games\\Z", 10, 51, true, disk).lowFreeBytes);  // the share's space
  EXPECT_FALSE(CheckInstallFolder(u"d:\\Z", 10, 1LL << 40, true, disk).lowFreeBytes);           // unknown: no question

  // This source returns each default text, so the question shows both sizes in the built-in form,
  // with two decimals and "Byte".
  const TextSource src = [](std::u16string_view id, std::u16string_view def) { return std::u16string(def); };
  const std::u16string q = LowSpaceQuestion(1001, 1000, src);
  EXPECT_NE(q.find(u"1001.00Byte"), std::u16string::npos);
  EXPECT_NE(q.find(u"1000.00Byte"), std::u16string::npos);
}

// The text is empty when the free space is unknown, the drive is missing or the folder is not
// absolute.
TEST(InstallFolderChecks, DriveFreeTextIsEmptyWhenUnknown) {
  FakeDisk disk = Disk();
  EXPECT_EQ(DriveFreeText(u"C:\\New\\Folder", disk), u"1000.00Byte");
  EXPECT_EQ(DriveFreeText(u"\\\\srv\\share\\x", disk), u"50.00Byte");
  EXPECT_EQ(DriveFreeText(u"d:\\x", disk), u"");
  EXPECT_EQ(DriveFreeText(u"Q:\\x", disk), u"");
  EXPECT_EQ(DriveFreeText(u"Zuvo", disk), u"");
}

// Each problem reads its own text id, in the order the loop asks for them.
TEST(InstallFolderChecks, MessagesComeFromTheirTextIds) {
  std::vector<std::u16string> asked;
  const TextSource src = [&](std::u16string_view id, std::u16string_view def) {
    asked.emplace_back(id);
    return std::u16string(def);
  };
  for (FolderProblem p : {FolderProblem::kNotAbsolute, FolderProblem::kBadName, FolderProblem::kTooLong, FolderProblem::kUnreachable,
                          FolderProblem::kNotInLog})
    EXPECT_FALSE(FolderProblemText(p, src).empty());
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"065", u"066", u"067", u"068", u"085"}));
}

// A start-menu folder must be relative. An empty folder is accepted. A drive, a leading backslash,
// a ".." part, "|" and ":" are refused, while ".." inside a name is fine.
TEST(StartMenuFolderChecks, Table) {
  struct Row {
    const char16_t* folder;
    bool ok;
  } rows[] = {{u"Zuvo盒子", true}, {u"Games\\Zuvo", true}, {u"", true},       {u"C:\\x", false}, {u"\\Zuvo", false},
              {u"..\\x", false},   {u"a\\..", false},        {u"a|b", false}, {u"a:b", false},   {u"a..b", true}};
  for (const Row& r : rows) EXPECT_EQ(StartMenuFolderAcceptable(r.folder), r.ok);
}

// The start-menu folder's links are recorded in the uninstall log too.
TEST(StartMenuFolderChecks, NamesTheUninstallLogCannotHold) {
  struct Row {
    const char16_t* folder;
    bool fits;
  } rows[] = {{u"Zuvo盒子", true},         {u"遊戲\\Caf\u00E9", true},        {u"", true},
              {u"게임\\Zuvo盒子", false}, {u"Games \U0001F3AE", false}, {u"Cafe\u0301", false}};
  // Uses the same GBK rule as the install folder: Korean text, an emoji or a combining accent does
  // not fit.
  for (const Row& r : rows) EXPECT_EQ(FolderFitsUninstallLog(r.folder), r.fits) << Utf16ToUtf8(r.folder);
}

}  // namespace
}  // namespace zuvo::setup
