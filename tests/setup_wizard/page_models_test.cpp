/*
 * Tests the wizard page models as plain functions, with no windows. Components come from
 * TCompileInfo as ticked rows that are summed in 64 bits and named in a quoted list. Summary
 * lines, progress percent, detail lines, finish-option rows, the install-folder search flow and
 * loading-bar scaling are each checked with worked numbers.
 */
#include "setup/wizard/page_models.h"

#include <gtest/gtest.h>

#include "setup/install/install_parms.h"
#include "setup/script/script_keys.h"

namespace zuvo::setup {
namespace {

// Builds a script whose component list holds the given names and sizes, in order.
TCompileInfo ScriptWithComponents(std::vector<std::pair<std::u16string, std::uint32_t>> components) {
  TCompileInfo s;
  for (auto& [name, size] : components) {
    TCOMPILE_COMPONENT_DATA c;
    c.name = name;
    c.size = size;
    s.Components().push_back(c);
  }
  return s;
}

// FillComponents always adds the fixed row 0, even with no components, and that row adds nothing
// to the size or the names.
TEST(ComponentsPage, EmptyListGivesZeroAndNoNames) {
  const auto rows = FillComponents(ScriptWithComponents({}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, u"主程序");
  const ComponentSelection sel = UpdateSelection(rows);
  EXPECT_EQ(sel.sizeText, u"0.00Byte");
  EXPECT_EQ(sel.components, u"");
}

// Row i+1 holds component i. Unticking B and Big Pack leaves A = 1000. A name with a blank is
// quoted, and GetComponentsSize reads that list back: 1000 + 5 = 1005.
TEST(ComponentsPage, UntickingChangesSumAndNamesButRowZeroIsFixed) {
  TCompileInfo script = ScriptWithComponents({{u"A", 1000}, {u"B", 2048}, {u"Big Pack", 5}});
  auto rows = FillComponents(script);
  EXPECT_FALSE(RowMayUntick(0));
  EXPECT_TRUE(RowMayUntick(2));
  rows[0].ticked = false;  // row 0 never counts, ticked or not
  rows[2].ticked = false;
  rows[3].ticked = false;
  ComponentSelection sel = UpdateSelection(rows);
  EXPECT_EQ(sel.sizeText, u"1000.00Byte");
  EXPECT_EQ(sel.components, u"A");

  rows[3].ticked = true;
  sel = UpdateSelection(rows);
  EXPECT_EQ(sel.components, u"A,\"Big Pack\"");
  TINSTALL_PROCESS_PARMS parms;
  parms.components = sel.components;
  EXPECT_EQ(GetComponentsSize(script, parms), 1005);
}

// Two sizes of 0xFFFFFFFF add up to 8589934590, more than 32 bits hold.
TEST(ComponentsPage, SumIsSixtyFourBit) {
  auto rows = FillComponents(ScriptWithComponents({{u"A", 0xFFFFFFFFu}, {u"B", 0xFFFFFFFFu}}));
  EXPECT_EQ(UpdateSelection(rows).sum, 2 * static_cast<std::int64_t>(0xFFFFFFFFu));
}

// bits runs through every mix of the three shortcut flags. Each line comes after an empty one, and
// a default LanguageTexts gives the built-in Chinese texts.
TEST(SummaryPage, LinesForEveryShortcutCombination) {
  for (int bits = 0; bits < 8; ++bits) {
    TINSTALL_PROCESS_PARMS p;
    p.installFolder = u"C:\\Program Files\\Z";
    p.startMenuFolder = u"My Games\\Z";
    p.desktopShortcuts = bits & 1;
    p.startMenuShortcuts = (bits >> 1) & 1;
    p.quickLaunchShortcuts = (bits >> 2) & 1;
    std::vector<std::u16string> want{u"", u"  “Zuvo盒子”安装到“C:\\Program Files\\Z”文件夹中。"};
    if (bits & 1) want.insert(want.end(), {u"", u"  创建快捷方式到桌面"});
    if (bits & 2) want.insert(want.end(), {u"", u"  创建快捷方式到开始菜单的“My Games\\Z”文件夹中"});
    if (bits & 4) want.insert(want.end(), {u"", u"  创建快捷方式到快速启动栏中"});
    LanguageTexts builtIn;
    EXPECT_EQ(SummaryLines(p, MakeTextSource(builtIn, u"Zuvo盒子")), want) << bits;
  }
}

// The summary in the language chosen: English and traditional-Chinese lines
// from the product's language file, the folders in their places.
TEST(SummaryPage, LinesInTheChosenLanguage) {
  TINSTALL_PROCESS_PARMS p;
  p.installFolder = u"C:\\Program Files\\Z";
  p.startMenuFolder = u"My Games\\Z";
  p.desktopShortcuts = p.startMenuShortcuts = p.quickLaunchShortcuts = 1;
  const IniFile file = IniFile::ParseText(ProductLanguageFileText());
  LanguageTexts en, hk;
  en.LoadLanguage(u"English", &file);
  hk.LoadLanguage(u"中文繁体", &file);
  EXPECT_EQ(SummaryLines(p, MakeTextSource(en, u"Zuvo盒子")),
            (std::vector<std::u16string>{u"", u"  Zuvo盒子 will be installed in the folder \"C:\\Program Files\\Z\".", u"",
                                         u"  Create shortcuts on the desktop", u"", u"  Create shortcuts in the Start Menu folder \"My Games\\Z\"",
                                         u"", u"  Create a shortcut in the Quick Launch bar"}));
  EXPECT_EQ(SummaryLines(p, MakeTextSource(hk, u"Zuvo盒子")),
            (std::vector<std::u16string>{u"", u"  “Zuvo盒子”安裝到“C:\\Program Files\\Z”文件夾中。", u"", u"  創建快捷方式到桌面", u"",
                                         u"  創建快捷方式到開始菜單的“My Games\\Z”文件夾中", u"", u"  創建快捷方式到快速啟動欄中"}));
}

// 1/8 = 12.5 rounds to 12 and 3/8 = 37.5 rounds to 38. A zero total counts as 100, more than the
// total gives 100, and a negative value gives 0. 64-bit totals are handled: half of 3 GiB is 50.
TEST(ProgressPage, PercentRoundsHalfToEvenAndIsClamped) {
  struct Row {
    std::int64_t total, done;
    int percent;
  } rows[] = {{8, 1, 12}, {8, 3, 38}, {0, 0, 100}, {8, 9, 100}, {8, -1, 0}, {3LL << 30, 3LL << 29, 50}};
  for (const Row& r : rows) EXPECT_EQ(ProgressPercent(r.total, r.done), r.percent) << r.total << "/" << r.done;
}

// The install reports every decoded block under its file's name.
TEST(ProgressPage, DetailsListHasOneLinePerItem) {
  InstallDetailsLines lines;
  std::vector<std::u16string> added;
  for (const char16_t* report : {u"C:\\P\\Zuvo.exe", u"C:\\P\\Zuvo.exe", u"C:\\P\\Zuvo.exe", u"", u"C:\\P\\a.dll",
                                 u"C:\\P\\a.dll", u"C:\\P\\b.dll", u"C:\\P\\Zuvo.exe"}) {
    if (auto line = lines.Report(report)) added.push_back(*line);
  }
  const std::vector<std::u16string> want{u"C:\\P\\Zuvo.exe", u"C:\\P\\a.dll", u"C:\\P\\b.dll", u"C:\\P\\Zuvo.exe"};
  EXPECT_EQ(added, want);
}

// An option is "caption,target". Rows are placed at 176, 200 and 224 in the order run program,
// home page, read-me, and an option without a comma gets no row.
TEST(FinishPage, OptionRows) {
  struct Row {
    const char* name;
    std::u16string run, home, readme;
    std::vector<std::pair<FinishOptionKind, int>> rows;
  } rows[] = {
      {"run and read-me", u"运行,C:\\a.exe", u"", u"说明,C:\\r.txt", {{FinishOptionKind::kRunProgram, 176}, {FinishOptionKind::kReadme, 200}}},
      {"all three", u"运行,C:\\a.exe", u"主页,http://x", u"说明,C:\\r.txt",
       {{FinishOptionKind::kRunProgram, 176}, {FinishOptionKind::kHomePage, 200}, {FinishOptionKind::kReadme, 224}}},
      {"no comma: no row", u"运行", u"", u"说明,C:\\r.txt", {{FinishOptionKind::kReadme, 176}}},
  };
  for (const Row& r : rows) {
    TINSTALL_PROCESS_PARMS p;
    p.runProgramOption = r.run;
    p.homePageOption = r.home;
    p.readmeOption = r.readme;
    p.runProgram = !r.run.empty();
    p.setHomePage = !r.home.empty();
    p.openReadme = !r.readme.empty();
    const auto got = FinishOptionRows(p);
    ASSERT_EQ(got.size(), r.rows.size()) << r.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, r.rows[i].first) << r.name;
      EXPECT_EQ(got[i].top, r.rows[i].second) << r.name;
    }
    ClearOptionsWithoutRow(p);
    // After ClearOptionsWithoutRow, runProgram stays set only when its option has a comma.
    EXPECT_EQ(p.runProgram != 0, r.run.find(u',') != std::u16string::npos) << r.name;
  }
  TINSTALL_PROCESS_PARMS p;
  p.runProgramOption = u"运行 Zuvo盒子,C:\\Z\\Zuvo.exe";
  p.runProgram = 1;
  const auto one = FinishOptionRows(p);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].caption, u"运行");  // a blank outside quotes separates items
  // Unticking the run-program row clears its flag.
  StoreFinishOption(p, FinishOptionKind::kRunProgram, false);
  EXPECT_EQ(p.runProgram, 0);
}

// With a key path and a hit, no message is shown and the edit text is left alone. With
// showMessage, a miss gives one message, and adding quit gives the message twice plus the quit.
// The drive search runs only when searchDrives is set.
TEST(InstallFolderPage, SearchFlow) {
  TCOMPILE_INSSEARCH_PARMS s;
  s.keyPath = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo";
  s.message = u"not found";
  const auto found = [] { return std::u16string(u"C:\\Z"); };
  const auto none = [] { return std::u16string(); };
  int diskCalls = 0;
  const auto disk = [&] {
    ++diskCalls;
    return std::u16string();
  };

  EXPECT_TRUE(InstallSearchWanted(s));
  InstallSearchOutcome out = RunInstallSearch(s, found, disk);
  EXPECT_TRUE(out.messages.empty());
  EXPECT_FALSE(out.editText);

  s.showMessage = true;
  out = RunInstallSearch(s, none, disk);
  EXPECT_EQ(out.messages, std::vector<std::u16string>{u"not found"});
  EXPECT_FALSE(out.quit);

  s.quit = true;
  out = RunInstallSearch(s, none, disk);
  EXPECT_EQ(out.messages.size(), 2u);  // both flags: the message twice
  EXPECT_TRUE(out.quit);

  s = {};
  EXPECT_FALSE(InstallSearchWanted(s));
  s.searchDrives = true;
  EXPECT_TRUE(InstallSearchWanted(s));
  out = RunInstallSearch(s, none, disk);
  // The drive search result replaces the edit text even when it is empty, and the disk search runs
  // once.
  ASSERT_TRUE(out.editText);  // the drive search overwrites even with ""
  EXPECT_EQ(*out.editText, u"");
  EXPECT_EQ(diskCalls, 1);
}

// A zero total gives {0, 0}. Otherwise the maximum is 10000 and positions rise strictly, reaching
// 10000 when done equals the 3 GiB total.
TEST(LoadingWindow, ScalesSixtyFourBitTotals) {
  EXPECT_EQ(ScaleLoadingProgress(0, 0), (LoadingBarPosition{0, 0}));
  const std::int64_t total = 3LL << 30;
  int last = -1;
  for (std::int64_t done : {0LL, 1LL << 30, 2LL << 30, 5LL << 29, 3LL << 30}) {
    const LoadingBarPosition p = ScaleLoadingProgress(total, done);
    EXPECT_EQ(p.maximum, 10000);
    EXPECT_GT(p.position, last);
    EXPECT_LE(p.position, 10000);
    last = p.position;
  }
  EXPECT_EQ(last, 10000);
}

}  // namespace
}  // namespace zuvo::setup
