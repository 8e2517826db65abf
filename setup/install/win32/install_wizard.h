#pragma once
// TInstallWizard: the loaded script, the payload session, the install choices,
// the uninstall recorder and the language texts; RunInstall plans the install
// and runs the plan. The direct install, the progress page, the tests and the
// benchmark all drive this one engine.
#include <windows.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "setup/install/failure_text.h"
#include "setup/install/install_parms.h"
#include "setup/install/install_plan.h"
#include "setup/install/win32/setup_processes.h"
#include "setup/payload/byte_source.h"
#include "setup/payload/win32/payload_session.h"
#include "setup/script/compile_info.h"
#include "setup/script/language_texts.h"
#include "setup/script/uninstall_log.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

// The install could not go on: a refused target, a file that cannot be
// written, a log that cannot be saved. The text names the path and reason.
// what() is the English text for logs; the user's message is made from the
// kind, the path and the system's reason (FailureMessage).
class InstallFailure : public std::runtime_error {
 public:
  explicit InstallFailure(const std::string& what) : std::runtime_error(what), reason_(Utf8ToUtf16(what)) {}
  InstallFailure(FailureKind kind, std::u16string path, std::u16string reason);
  FailureKind Kind() const { return kind_; }
  const std::u16string& Path() const { return path_; }
  const std::u16string& Reason() const { return reason_; }

 private:
  FailureKind kind_ = FailureKind::kOther;
  std::u16string path_, reason_;
};

class IInstallProgress {
 public:
  virtual ~IInstallProgress() = default;
  virtual void OnInstallProgress(const std::u16string& currentName, std::int64_t total, std::int64_t done) = 0;
};

// Opens the target of one installed file; throws InstallFailure.
using TargetSinkFactory = std::function<std::unique_ptr<ByteSink>(const std::u16string& path)>;

// The recorder with the system version read at construction.
class TUnsLib : public TCustomUnsLib {
 public:
  TUnsLib();
  OSVERSIONINFOW osVersion{};
};

// What tests set on the engine instead of waiting for a slow program or
// killing a real process; the shipped Setup leaves them at their defaults.
struct InstallTestHooks {
  int killAfterFiles = 0;              // > 0: the process ends at once after this many copied files
  DWORD programWaitLimitMs = 60000;    // the limit of the programs waited for apart from components
};

class TInstallWizard {
 public:
  explicit TInstallWizard(PayloadSession& session);

  TCompileInfo& Script() { return script_; }
  TINSTALL_PROCESS_PARMS& Parms() { return parms_; }
  TUnsLib& UnsLib() { return unsLib_; }
  LanguageTexts& Texts() { return texts_; }
  PayloadSession& Session() { return session_; }
  int OsMajor() const { return static_cast<int>(unsLib_.osVersion.dwMajorVersion); }
  int OsMinor() const { return static_cast<int>(unsLib_.osVersion.dwMinorVersion); }

  // The choices from the script; the registry search replaces the folder.
  void FillParms();

  void SetOnInstallProgress(IInstallProgress* progress) { progress_ = progress; }
  void SetProcessRunner(IProcessRunner* runner) { runner_ = runner; }
  void SetTargetSinkFactory(TargetSinkFactory factory) { sinkFactory_ = std::move(factory); }
  void SetTestHooks(const InstallTestHooks& hooks) { hooks_ = hooks; }

  // The whole install. Throws InstallFailure, PayloadError, or InstallAborted
  // (a volume that never came). Every block the copy will read is checked
  // first, so a damaged package fails before anything is made. When the
  // uninstaller and its log are on disk, WriteAheadLogSaved() is true and
  // the failure message names the uninstaller (Plan().uninstallerPath).
  // A failure before that leaves nothing: the folders made for the
  // uninstaller are removed again.
  void RunInstall();
  const InstallPlan& Plan() const { return plan_; }
  bool WriteAheadLogSaved() const { return writeAheadSaved_; }


  // Seconds spent per action kind in the last RunInstall (for the benchmark).
  const std::vector<double>& ActionSeconds() const { return actionSeconds_; }
  // Seconds of the payload check before the first action.
  double VerifySeconds() const { return verifySeconds_; }

  std::u16string ExpandPath(std::u16string_view path) const;
  // Tells the application to terminate.
  void Quit();

 private:
  void Execute(const InstallAction& action, ProgressCounter& progress);
  void CopyFile(const InstallAction& action, ProgressCounter& progress);
  void RunWaited(const InstallAction& action, ProgressCounter& progress);
  void VerifyPayload();
  void WriteUninstallerAndLog(const InstallAction& writeUninstaller);
  void RemoveCreatedFolders();
  void SaveLogAfterFailure();

  PayloadSession& session_;
  TCompileInfo script_;
  TINSTALL_PROCESS_PARMS parms_;
  TUnsLib unsLib_;
  LanguageTexts texts_;
  IInstallProgress* progress_ = nullptr;
  Win32ProcessRunner defaultRunner_;
  IProcessRunner* runner_ = &defaultRunner_;
  TargetSinkFactory sinkFactory_;
  InstallPlan plan_;
  UninstallLog previousLog_;  // an earlier install's log at the same place
  bool writeAheadSaved_ = false;
  bool finalLogSaved_ = false;
  InstallTestHooks hooks_;
  int filesCopied_ = 0;
  std::vector<double> actionSeconds_;
  double verifySeconds_ = 0;
};

// The user's message for a failed RunInstall (InstallFailure, PayloadError,
// anything else) in the wizard's language: what failed, the reason, and what
// is left on the disk with the uninstaller that removes it.
FailureFacts DescribeInstallFailure(std::exception_ptr error, const TInstallWizard& wizard);
std::u16string InstallFailureMessage(std::exception_ptr error, TInstallWizard& wizard);

// The target sink the install uses by default.
std::unique_ptr<ByteSink> OpenTargetFile(const std::u16string& path);

// A program Setup starts for a file (the .reg import, regsvr32, -Install,
// the unregister) is waited for up to this limit; component packages are
// waited for until they end.
inline constexpr DWORD kProgramWaitLimitMs = 60000;

}  // namespace zuvo::setup
