#include "setup/install/win32/install_wizard.h"

#include <fstream>
#include <iterator>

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

[[noreturn]] void FailWithSystemError(const std::string& what, std::u16string_view path, DWORD error) {
  throw InstallFailure(what + " " + Quoted(path) + ": " + SystemErrorText(error));
}

// The installed file's target: a failure names the path and the system's
// reason (disk full, access denied, a folder in the way), not the package.
class TargetFileSink final : public ByteSink {
 public:
  explicit TargetFileSink(const std::u16string& path) : path_(path) {
    file_.reset(::CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) FailWithSystemError("cannot create", path_, ::GetLastError());
  }
  void Write(std::span<const std::uint8_t> bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD wrote = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
      if (!::WriteFile(file_.get(), bytes.data() + done, want, &wrote, nullptr) || wrote == 0)
        FailWithSystemError("cannot write", path_, ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT);
      done += wrote;
    }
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

int TestKillAfterFiles() {
  wchar_t v[16] = {};
  return ::GetEnvironmentVariableW(L"ZUVO_SETUP_TEST_KILL_AFTER", v, 16) ? _wtoi(v) : 0;
}

}  // namespace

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
  if (auto st = ResolveFilePaths(script_, parms_, env); !st) throw InstallFailure(st.error().message);
  Win32InstallProbe probe;
  InstallEnvironment environment{env, GetSpecialFolderPath, OsMajor(), OsMinor(), &probe};
  auto plan = PlanInstall(script_, parms_, environment);
  if (!plan) throw InstallFailure(plan.error().message);
  plan_ = std::move(*plan);
  unsLib_.SetHeaderNames(script_.GetProductName(), plan_.entry.keyName);
  previousLog_ = ReadPreviousLog(plan_);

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
  LARGE_INTEGER frequency{}, start{}, end{};
  ::QueryPerformanceFrequency(&frequency);
  actionSeconds_.assign(static_cast<std::size_t>(ActionKind::kWriteUninstallKey) + 1, 0.0);
  for (const InstallAction& action : plan_.actions) {
    ::QueryPerformanceCounter(&start);
    Execute(action, progress);
    ::QueryPerformanceCounter(&end);
    actionSeconds_[static_cast<std::size_t>(action.kind)] += double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
  }
  session_.Close();
}

void TInstallWizard::RunWaited(const std::u16string& command) {
  if (runner_->RunAndWait(ToWide(command), kProgramWaitLimitMs) == WaitResult::kTimedOut)
    LogEvent(L"setup: gave up waiting for " + ToWide(command));
}

void TInstallWizard::CopyFile(const InstallAction& a, ProgressCounter& progress) {
  progress.currentName = a.path;
  try {
    std::unique_ptr<ByteSink> sink = sinkFactory_(a.path);
    session_.ExtractFileTo(a.fileId, *sink, &progress);
  } catch (...) {
    ::DeleteFileW(ToWide(a.path).c_str());
    throw;
  }
  if (auto st = unsLib_.AddFile(a.path, a.flags, kUnsKindFile); !st && plan_.uninstaller)
    throw InstallFailure(st.error().message);
  static const int killAfter = TestKillAfterFiles();
  if (killAfter > 0 && ++filesCopied_ == killAfter) ::TerminateProcess(::GetCurrentProcess(), 9);
}

void TInstallWizard::Execute(const InstallAction& a, ProgressCounter& progress) {
  switch (a.kind) {
    case ActionKind::kRunProgram:
      RunWaited(a.command);
      break;
    case ActionKind::kClearAttributes:
      ::SetFileAttributesW(ToWide(a.path).c_str(), FILE_ATTRIBUTE_NORMAL);
      break;
    case ActionKind::kMakeFolders: {
      Win32DirectoryMaker maker;
      if (auto st = unsLib_.CreateDirs(a.path, maker); !st)
        FailWithSystemError("cannot create the folder", a.path, ::GetLastError());
      break;
    }
    case ActionKind::kWriteUninstaller: {
      const auto& image = session_.UninstallerImage();
      if (!WriteFileAtomic(a.path, image)) FailWithSystemError("cannot write the uninstaller", a.path, ::GetLastError());
      break;
    }
    case ActionKind::kSaveLog: {
      const UninstallLog& log = a.finalLog ? unsLib_.Log() : plan_.plannedLog;
      auto bytes = EncodeUninstallLog(MergeUninstallLogs(previousLog_, log));
      if (!bytes) throw InstallFailure("cannot save the uninstall log " + Quoted(a.path) + ": " + bytes.error().message);
      if (!WriteFileAtomic(a.path, *bytes)) FailWithSystemError("cannot save the uninstall log", a.path, ::GetLastError());
      writeAheadSaved_ = true;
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
        throw InstallFailure("cannot create the shortcut " + Quoted(a.path));
      (void)unsLib_.AddFile(a.path, 0, kUnsKindFile);
      if (a.pin) PinToTaskbar(a.path);
      break;
    case ActionKind::kMakeUrl:
      if (!CreateUrlShortcut(a.path, a.target, a.icon)) FailWithSystemError("cannot write", a.path, ::GetLastError());
      (void)unsLib_.AddFile(a.path, 0, kUnsKindFile);
      break;
    case ActionKind::kAddRunKey:
      AddRunKey(a.valueName, a.text);
      break;
    case ActionKind::kRunFile:
      runner_->RunFile(ToWide(a.path), OsMajor());
      break;
    case ActionKind::kImportRegFile:
      RunWaited(a.command);
      ::DeleteFileW(ToWide(a.path).c_str());
      break;
    case ActionKind::kSetAttributes:
      SetFileAttributesFromFlags(a.path, a.flags);
      break;
    case ActionKind::kFinishFile:
      FinishInstalledFile(a.path, a.flags, a.fileTime);
      break;
    case ActionKind::kWriteUninstallKey:
      if (!WriteUninstallKey(plan_.entry)) throw InstallFailure("cannot write the Uninstall registry entry");
      break;
  }
}

}  // namespace zuvo::setup
