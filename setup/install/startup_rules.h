#pragma once
// Setup's start-up decisions and its finish plan, apart from the system.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "setup/install/install_parms.h"
#include "setup/script/compile_info.h"

namespace zuvo::setup {

struct StartupFacts {
  bool versionKnown = true;  // GetVersionEx succeeded
  int osMajor = 6;
  bool hasParameters = false;
  bool setupDatBeside = false;  // "_Setup.dat" beside the running Setup
  bool relaunchNoteExists = false;
};

enum class StartupRole {
  kLauncher,    // starts an elevated copy with "-1", waits, returns its exit code
  kRelauncher,  // copies itself and _setup.dat to TEMP and starts the copy
  kInstaller,   // loads the payload and installs
};

StartupRole DecideStartup(const StartupFacts& facts);

// The RelaunchNote ("<setup path>.bpt"): one UTF-8 line, the first Setup's
// folder ending in "\", and CRLF.
std::string RelaunchNoteText(std::u16string_view setupFolder);
// The folder named by the note's first line ("\" appended when missing);
// empty when the note holds none.
std::u16string ParseRelaunchNote(std::span<const std::uint8_t> bytes);

// How the install ended. Finish steps follow only a completed one.
enum class InstallOutcome { kCompleted, kFailed, kAborted, kRefused };

enum class FinishStepKind { kOpenFile, kSetStartPage, kShowMessage, kOpenWebLink, kReboot };

struct FinishStep {
  FinishStepKind kind;
  std::u16string text;
  bool operator==(const FinishStep&) const = default;
};

// The run program, the read-me, the start page (targets from the script after
// ResolveFilePaths, choices from the parms), the finish message, the finish
// URL and the reboot, in that order; nothing unless the install completed.
std::vector<FinishStep> PlanFinish(InstallOutcome outcome, const TCompileInfo& script, const TINSTALL_PROCESS_PARMS& parms);

}  // namespace zuvo::setup
