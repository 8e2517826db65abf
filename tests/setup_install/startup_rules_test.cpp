/*
 * Each row gives one set of startup facts and the role DecideStartup must choose for it; after
 * that, a relaunch note is written and parsed back, and the finish plan is built only when the
 * install completed, with steps dropped one by one by their switches.
 */
#include <gtest/gtest.h>

#include "setup/install/startup_rules.h"
#include "setup/script/script_keys.h"

namespace zuvo::setup {
namespace {

TEST(StartupRules, DecisionTable) {
  struct Row {
    StartupFacts facts;
    StartupRole role;
  } rows[] = {
      {{true, 6, false, false, false}, StartupRole::kLauncher},
      {{true, 10, false, true, false}, StartupRole::kLauncher},
      {{true, 5, false, false, false}, StartupRole::kInstaller},  // XP never elevates
      {{false, 6, false, false, false}, StartupRole::kInstaller},
      {{true, 6, true, false, false}, StartupRole::kInstaller},  // any parameter
      {{true, 6, true, true, false}, StartupRole::kRelauncher},
      {{true, 6, true, true, true}, StartupRole::kInstaller},  // the TEMP copy with its note
      {{true, 5, false, true, false}, StartupRole::kRelauncher},
  };
  // Each row is checked with EXPECT rather than ASSERT, so a wrong role in one row still lets the
  // rows after it run and report.
  for (const auto& r : rows) EXPECT_EQ(DecideStartup(r.facts), r.role);
}

TEST(StartupRules, RelaunchNoteRoundTrip) {
  // The note is the folder with a backslash appended and a CRLF line end; parsing drops the line
  // end but keeps the backslash.
  const std::string text = RelaunchNoteText(u"D:\\光盘");
  EXPECT_EQ(text, "D:\\\xE5\x85\x89\xE7\x9B\x98\\\r\n");
  EXPECT_EQ(ParseRelaunchNote(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())), u"D:\\光盘\\");
  const std::string noEnd = "E:\\media";
  // A note with no line end and no closing backslash still parses, and the backslash is added, so
  // the result always ends in one.
  EXPECT_EQ(ParseRelaunchNote(std::span(reinterpret_cast<const std::uint8_t*>(noEnd.data()), noEnd.size())), u"E:\\media\\");
  // An empty note parses to an empty folder rather than to a lone backslash.
  EXPECT_EQ(ParseRelaunchNote({}), u"");
}

TEST(StartupRules, FinishPlanOnlyAfterACompletedInstall) {
  TCompileInfo script;
  // Only the text after the first comma of each finish setting ends up in its step; the word
  // before it does not.
  script.AddSetting(keys::kPageFinish, keys::kRunApp, u"run,C:\\Z\\Zuvo.exe", kSettingPage);
  script.AddSetting(keys::kPageFinish, keys::kReadme, u"read,C:\\Z\\readme.txt", kSettingPage);
  script.AddSetting(keys::kPageFinish, keys::kHomePage, u"home,http://127.0.0.1/", kSettingPage);
  TINSTALL_PROCESS_PARMS p;
  p.runProgram = p.openReadme = p.setHomePage = p.reboot = 1;
  // The message and the web link come from the run's parameters, not from the script.
  p.finishMessage = u"完成";
  p.finishUrl = u"http://127.0.0.1/done";
  // The expected order is fixed: program, readme, start page, message, web link, reboot; the
  // reboot step carries no text.
  const std::vector<FinishStep> all = {
      {FinishStepKind::kOpenFile, u"C:\\Z\\Zuvo.exe"},       {FinishStepKind::kOpenFile, u"C:\\Z\\readme.txt"},
      {FinishStepKind::kSetStartPage, u"http://127.0.0.1/"}, {FinishStepKind::kShowMessage, u"完成"},
      {FinishStepKind::kOpenWebLink, u"http://127.0.0.1/done"}, {FinishStepKind::kReboot, u""}};
  EXPECT_EQ(PlanFinish(InstallOutcome::kCompleted, script, p), all);
  for (InstallOutcome o : {InstallOutcome::kFailed, InstallOutcome::kAborted, InstallOutcome::kRefused})
    EXPECT_TRUE(PlanFinish(o, script, p).empty());

  // Clearing three switches and the web link removes just those steps and leaves the others in
  // their order.
  p.runProgram = p.setHomePage = p.reboot = 0;
  p.finishUrl.clear();
  const std::vector<FinishStep> some = {{FinishStepKind::kOpenFile, u"C:\\Z\\readme.txt"},
                                        {FinishStepKind::kShowMessage, u"完成"}};
  EXPECT_EQ(PlanFinish(InstallOutcome::kCompleted, script, p), some);
}

}  // namespace
}  // namespace zuvo::setup
