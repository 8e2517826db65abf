#include "setup/install/win32/install_wizard.h"

#include <fstream>
#include <iterator>
#include <set>

#include "common/win32/handles.h"
#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "setup/install/install_paths.h"
#include "setup/install/win32/install_system.h"
#include "setup/payload/payload_error.h"
#include "setup/payload/win32/message_pump.h"
#include "setup/script/win32/install_search_win32.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

std::string Quoted(std::u16string_view path) { return "\"" + Utf16ToUtf8(path) + "\""; }

[[noreturn]] void FailWithSystemError(FailureKind kind, std::u16string_view path, DWORD error) {
  throw InstallFailure(kind, std::u16string(path), Utf8ToUtf16(SystemErrorText(error)));
}

const char* EnglishLead(FailureKind kind) {
  switch (kind) {
    case FailureKind::kCreateFile: return "cannot create the file";
    case FailureKind::kWriteFile: return "cannot write the file";
    case FailureKind::kCreateFolder: return "cannot create the folder";
    case FailureKind::kWriteUninstaller: return "cannot write the uninstaller";
    case FailureKind::kSaveLog: return "cannot save the uninstall log";
    case FailureKind::kCreateShortcut: return "cannot create the shortcut";
    case FailureKind::kWriteUninstallKey: return "cannot write the Uninstall registry entry";
    case FailureKind::kBadFolder: return "the install folder is not valid";
    case FailureKind::kStartProgram: return "cannot start the program";
    case FailureKind::kDamagedPackage: return "the setup package is damaged";
    case FailureKind::kPathNotInLog: return "the uninstall log (GBK text) cannot hold the path";
    case FailureKind::kNotFullPath: return "the target is not a full folder path (X:\\... or \\\\server\\share\\...)";
    case FailureKind::kBadItemName: return "the name is not a usable file name";
    case FailureKind::kOther: break;
  }
  return "the install failed";
}

// The installed file's target: a failure names the path and the system's
// reason (disk full, access denied, a folder in the way), not the package.
class TargetFileSink final : public ByteSink {
 public:
  explicit TargetFileSink(const std::u16string& path) : path_(path) {
    file_.reset(FileCalls().createFile(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) FailWithSystemError(FailureKind::kCreateFile, path_, ::GetLastError());
  }
  void Write(std::span<const std::uint8_t> bytes) override {
    if (!WriteAllBytes(file_.get(), bytes.data(), bytes.size()))
      FailWithSystemError(FailureKind::kWriteFile, path_, ::GetLastError());
  }

 private:
  std::u16string path_;
  UniqueKernelHandle file_;
};

// The log an earlier install of the same product left where this one goes.
UninstallLog ReadPreviousLog(const InstallPlan& plan) {
  if (!plan.uninstaller) return {};
  std::ifstream in(std::filesystem::path(ToWide(plan.logPath)), std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  auto log = DecodeUninstallLog(bytes);
  if (!log || !EqualsIgnoreAsciiCase(log->keyName, plan.entry.keyName)) return {};
  return std::move(*log);
}

}  // namespace

InstallFailure::InstallFailure(FailureKind kind, std::u16string path, std::u16string reason)
    : std::runtime_error(std::string(EnglishLead(kind)) + (path.empty() ? "" : " " + Quoted(path)) +
                         (reason.empty() ? "" : ": " + Utf16ToUtf8(reason))),
      kind_(kind),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

FailureFacts DescribeInstallFailure(std::exception_ptr error, const TInstallWizard& wizard) {
  FailureFacts facts;
  try {
    std::rethrow_exception(error);
  } catch (const InstallFailure& e) {
    facts.kind = e.Kind();
    facts.path = e.Path();
    facts.reason = e.Reason();
  } catch (const PayloadError& e) {
    facts.kind = FailureKind::kDamagedPackage;
    facts.reason = Utf8ToUtf16(e.Detail());
  } catch (const std::exception& e) {
    facts.reason = Utf8ToUtf16(e.what());
  } catch (...) {
  }
  if (wizard.WriteAheadLogSaved())
    facts.uninstaller = wizard.Plan().uninstallerPath;
  else
    facts.nothingLeft = true;
  return facts;
}

std::u16string InstallFailureMessage(std::exception_ptr error, TInstallWizard& wizard) {
  return FailureMessage(DescribeInstallFailure(error, wizard), wizard.Texts(), wizard.Script().GetProductName());
}

std::unique_ptr<ByteSink> OpenTargetFile(const std::u16string& path) { return std::make_unique<TargetFileSink>(path); }

TUnsLib::TUnsLib() {
  osVersion.dwOSVersionInfoSize = sizeof osVersion;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ::GetVersionExW(&osVersion);
#pragma GCC diagnostic pop
}

TInstallWizard::TInstallWizard(PayloadSession& session) : session_(session), sinkFactory_(OpenTargetFile) {}

void TInstallWizard::FillParms() {
  const std::u16string found = script_.HasInstallSearch() ? FindInstallPathInRegistry(script_.GetInstallSearch()) : u"";
  parms_ = FillInstallParms(script_, Win32Environment(), found);
}

std::u16string TInstallWizard::ExpandPath(std::u16string_view path) const {
  return setup::ExpandPath(path, NormalizeInstallFolder(parms_.installFolder), Win32Environment());
}

void TInstallWizard::Quit() { ::PostQuitMessage(0); }

void TInstallWizard::RunInstall() {
  // The codec was loaded with the payload; paths resolve against the choices.
  parms_.installFolder = NormalizeInstallFolder(parms_.installFolder);
  const EnvLookup env = Win32Environment();
  if (auto st = ResolveFilePaths(script_, parms_, env); !st) throw InstallFailure(st.error().kind, st.error().path, {});
  Win32InstallProbe probe;
  InstallEnvironment environment{env, GetSpecialFolderPath, OsMajor(), OsMinor(), &probe};
  auto plan = PlanInstall(script_, parms_, environment);
  if (!plan) throw InstallFailure(plan.error().kind, plan.error().path, {});
  plan_ = std::move(*plan);
  unsLib_.SetHeaderNames(script_.GetProductName(), plan_.entry.keyName);
  previousLog_ = ReadPreviousLog(plan_);
  LARGE_INTEGER frequency{}, start{}, end{};
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  VerifyPayload();
  ::QueryPerformanceCounter(&end);
  verifySeconds_ = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);

  ProgressCounter progress;
  progress.Reset(plan_.totalBytes);
  // The queue is pumped at most every 15 ms: often enough for a window to
  // repaint, rarely enough that per-block pumping does not slow the copy.
  DWORD lastPump = ::GetTickCount();
  progress.callback = [this, &lastPump](const std::u16string& name, std::int64_t total, std::int64_t done) {
    if (progress_) progress_->OnInstallProgress(name, total, done);
    const DWORD now = ::GetTickCount();
    if (now - lastPump >= 15 || done == total) {
      lastPump = now;
      PumpMessages();
    }
  };
  ComApartment com;
  actionSeconds_.assign(static_cast<std::size_t>(ActionKind::kWriteUninstallKey) + 1, 0.0);
  try {
    for (const InstallAction& action : plan_.actions) {
      ::QueryPerformanceCounter(&start);
      Execute(action, progress);
      ::QueryPerformanceCounter(&end);
      actionSeconds_[static_cast<std::size_t>(action.kind)] += double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    }
  } catch (...) {
    if (writeAheadSaved_) SaveLogAfterFailure();
    else RemoveCreatedFolders();
    throw;
  }
  session_.Close();
}

void TInstallWizard::VerifyPayload() {
  std::vector<std::pair<std::uint32_t, std::int64_t>> files;
  for (const InstallAction& a : plan_.actions)
    if (a.kind == ActionKind::kCopyFile) files.emplace_back(a.fileId, a.size);
  session_.VerifyFiles(files);
}

// Before the uninstaller and its log exist, the run has made nothing but
// folders: they go again (a folder that holds anything stays).
void TInstallWizard::RemoveCreatedFolders() {
  const auto& files = unsLib_.Log().files;
  for (auto it = files.rbegin(); it != files.rend(); ++it)
    if (it->kind == kUnsKindFolder) ::RemoveDirectoryW(ToWide(it->path).c_str());
}

// The write-ahead log left out the files that existed before the run; the
// ones this run has overwritten by now are added, so the uninstaller removes
// them too. What the run never reached stays out (it may be the user's).
void TInstallWizard::SaveLogAfterFailure() {
  if (finalLogSaved_) return;
  UninstallLog log = plan_.plannedLog;
  std::set<std::u16string> files, values;
  for (const auto& f : log.files) files.insert(AsciiLowered(f.path));
  for (const auto& r : log.regValues) values.insert(AsciiLowered(r.keyPath + u"|" + r.valueName));
  bool added = false;
  for (const auto& f : unsLib_.Log().files)
    if (files.insert(AsciiLowered(f.path)).second) {
      log.files.push_back(f);
      added = true;
    }
  for (const auto& r : unsLib_.Log().regValues)
    if (values.insert(AsciiLowered(r.keyPath + u"|" + r.valueName)).second) {
      log.regValues.push_back(r);
      added = true;
    }
  if (!added) return;
  auto bytes = EncodeUninstallLog(MergeUninstallLogs(previousLog_, log));
  if (bytes) (void)WriteFileAtomic(plan_.logPath, *bytes);
}

// The uninstaller and its first log come into being together: both are
// written under temporary names beside their targets, then the log and the
// program are renamed. A failure leaves both or neither.
void TInstallWizard::WriteUninstallerAndLog(const InstallAction& writeUninstaller) {
  const std::u16string& exe = writeUninstaller.path;
  const std::u16string& logPath = plan_.logPath;
  const std::wstring exeTemp = ToWide(exe + u".tmp"), logTemp = ToWide(logPath + u".tmp");
  auto bytes = EncodeUninstallLog(MergeUninstallLogs(previousLog_, plan_.plannedLog));
  if (!bytes) throw InstallFailure(FailureKind::kSaveLog, logPath, Utf8ToUtf16(bytes.error().message));
  const bool hadProgram = ::GetFileAttributesW(ToWide(exe).c_str()) != INVALID_FILE_ATTRIBUTES;
  auto fail = [&](FailureKind what, const std::u16string& path) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(exeTemp.c_str());
    ::DeleteFileW(logTemp.c_str());
    FailWithSystemError(what, path, error);
  };
  if (!WriteWholeFile(FromWide(exeTemp), session_.UninstallerImage())) fail(FailureKind::kWriteUninstaller, exe);
  if (!WriteWholeFile(FromWide(logTemp), *bytes)) fail(FailureKind::kSaveLog, logPath);
  constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (!::MoveFileExW(logTemp.c_str(), ToWide(logPath).c_str(), kMove)) fail(FailureKind::kSaveLog, logPath);
  if (!::MoveFileExW(exeTemp.c_str(), ToWide(exe).c_str(), kMove)) {
    const DWORD error = ::GetLastError();
    if (!hadProgram) ::DeleteFileW(ToWide(logPath).c_str());  // an older uninstaller reads the new log
    ::DeleteFileW(exeTemp.c_str());
    FailWithSystemError(FailureKind::kWriteUninstaller, exe, error);
  }
  writeAheadSaved_ = true;
}

void TInstallWizard::RunWaited(const InstallAction& a, ProgressCounter& progress) {
  // Started in the folder of the package or file it is about.
  const std::wstring folder = ToWide(FolderOfPath(a.path));
  if (a.component) {
    // A component is waited for until it ends, however long it takes: the
    // finish steps (a reboot among them) must not run while it installs.
    if (progress_) progress_->OnInstallProgress(a.description, progress.total, progress.done);
    runner_->RunAndWait(ToWide(a.command), INFINITE, folder);
  } else if (runner_->RunAndWait(ToWide(a.command), hooks_.programWaitLimitMs, folder) == WaitResult::kTimedOut) {
    LogEvent(L"setup: gave up waiting for " + ToWide(a.command));
  }
  // Setup was told to quit while it waited: the request stays in the queue
  // for the application's loop, and the install goes no further.
  MSG quit;
  if (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
    LogEvent(L"setup: told to quit while waiting for " + ToWide(a.command));
    throw InstallAborted("Setup was told to quit");
  }
}

void TInstallWizard::CopyFile(const InstallAction& a, ProgressCounter& progress) {
  progress.currentName = a.path;
  try {
    std::unique_ptr<ByteSink> sink = sinkFactory_(a.path);
    session_.ExtractFileTo(a.fileId, *sink, &progress, a.size);
  } catch (...) {
    ::DeleteFileW(ToWide(a.path).c_str());
    throw;
  }
  if (auto st = unsLib_.AddFile(a.path, a.flags, kUnsKindFile); !st && plan_.uninstaller)
    throw InstallFailure(FailureKind::kPathNotInLog, a.path, {});
  if (hooks_.killAfterFiles > 0 && ++filesCopied_ == hooks_.killAfterFiles) ::TerminateProcess(::GetCurrentProcess(), 9);
}

void TInstallWizard::Execute(const InstallAction& a, ProgressCounter& progress) {
  switch (a.kind) {
    case ActionKind::kRunProgram:
      RunWaited(a, progress);
      break;
    case ActionKind::kClearAttributes:
      ::SetFileAttributesW(ToWide(a.path).c_str(), FILE_ATTRIBUTE_NORMAL);
      break;
    case ActionKind::kMakeFolders: {
      Win32DirectoryMaker maker;
      if (auto st = unsLib_.CreateDirs(a.path, maker); !st)
        FailWithSystemError(FailureKind::kCreateFolder, a.path, ::GetLastError());
      break;
    }
    case ActionKind::kWriteUninstaller:
      WriteUninstallerAndLog(a);
      break;
    case ActionKind::kSaveLog: {
      if (!a.finalLog && writeAheadSaved_) break;  // written with the uninstaller
      const UninstallLog& log = a.finalLog ? unsLib_.Log() : plan_.plannedLog;
      auto bytes = EncodeUninstallLog(MergeUninstallLogs(previousLog_, log));
      if (!bytes) throw InstallFailure(FailureKind::kSaveLog, a.path, Utf8ToUtf16(bytes.error().message));
      if (!WriteFileAtomic(a.path, *bytes)) FailWithSystemError(FailureKind::kSaveLog, a.path, ::GetLastError());
      writeAheadSaved_ = true;
      finalLogSaved_ = finalLogSaved_ || a.finalLog;
      break;
    }
    case ActionKind::kCopyFile:
      CopyFile(a, progress);
      break;
    case ActionKind::kKeepFile:
      (void)unsLib_.AddFile(a.path, a.flags, kUnsKindFile);
      break;
    case ActionKind::kWriteRegistry:
      WriteRegistryValue(a.reg);  // recorded even when the write failed
      (void)unsLib_.AddRegValue(a.regRecord.keyPath, a.regRecord.valueName);
      break;
    case ActionKind::kMakeLink:
      ::DeleteFileW(ToWide(a.path).c_str());
      if (!CreateLinkShortcut(a.path, a.target, a.arguments, a.description, a.icon, a.workFolder))
        throw InstallFailure(FailureKind::kCreateShortcut, a.path, {});
      (void)unsLib_.AddFile(a.path, 0, kUnsKindFile);
      if (a.pin) PinToTaskbar(a.path);
      break;
    case ActionKind::kMakeUrl:
      if (!CreateUrlShortcut(a.path, a.target, a.icon)) FailWithSystemError(FailureKind::kCreateShortcut, a.path, ::GetLastError());
      (void)unsLib_.AddFile(a.path, 0, kUnsKindFile);
      break;
    case ActionKind::kAddRunKey:
      AddRunKey(a.valueName, a.text);
      break;
    case ActionKind::kRunFile:
      runner_->RunFile(ToWide(a.path), OsMajor());
      break;
    case ActionKind::kImportRegFile:
      RunWaited(a, progress);
      ::DeleteFileW(ToWide(a.path).c_str());
      break;
    case ActionKind::kSetAttributes:
      SetFileAttributesFromFlags(a.path, a.flags);
      break;
    case ActionKind::kFinishFile:
      FinishInstalledFile(a.path, a.flags, a.fileTime);
      break;
    case ActionKind::kWriteUninstallKey:
      if (!WriteUninstallKey(plan_.entry)) throw InstallFailure(FailureKind::kWriteUninstallKey, plan_.entry.keyName, {});
      break;
  }
}

}  // namespace zuvo::setup
