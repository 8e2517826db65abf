#include "setup/install/startup_rules.h"

#include "zuvo/utf.h"

namespace zuvo::setup {

StartupRole DecideStartup(const StartupFacts& facts) {
  if (facts.versionKnown && facts.osMajor > 5 && !facts.hasParameters) return StartupRole::kLauncher;
  if (facts.setupDatBeside && !facts.relaunchNoteExists) return StartupRole::kRelauncher;
  return StartupRole::kInstaller;
}

std::string RelaunchNoteText(std::u16string_view setupFolder) {
  std::u16string folder(setupFolder);
  if (folder.empty() || folder.back() != u'\\') folder.push_back(u'\\');
  return Utf16ToUtf8(folder) + "\r\n";
}

std::u16string ParseRelaunchNote(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  const std::size_t end = text.find_first_of("\r\n");
  std::u16string folder = Utf8ToUtf16(text.substr(0, end));
  if (folder.empty()) return {};
  if (folder.back() != u'\\') folder.push_back(u'\\');
  return folder;
}

std::vector<FinishStep> PlanFinish(InstallOutcome outcome, const TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms) {
  std::vector<FinishStep> steps;
  if (outcome != InstallOutcome::kCompleted) return steps;
  auto add = [&](bool wanted, FinishStepKind kind, std::u16string text) {
    if (wanted && !text.empty()) steps.push_back(FinishStep{kind, std::move(text)});
  };
  add(parms.runProgram, FinishStepKind::kOpenFile, TCompileInfo::GetOptionTarget(script.GetRunAppOption()));
  add(parms.openReadme, FinishStepKind::kOpenFile, TCompileInfo::GetOptionTarget(script.GetReadmeOption()));
  add(parms.setHomePage, FinishStepKind::kSetStartPage, TCompileInfo::GetOptionTarget(script.GetHomePageOption()));
  add(true, FinishStepKind::kShowMessage, parms.finishMessage);
  add(true, FinishStepKind::kOpenWebLink, parms.finishUrl);
  if (parms.reboot) steps.push_back(FinishStep{FinishStepKind::kReboot, {}});
  return steps;
}

}  // namespace zuvo::setup
