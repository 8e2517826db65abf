// uninstall.exe: reads "<own name>.log" and removes what the install made.
// The program in the install folder copies itself to TEMP and starts the copy
// elevated (so the folder, its file and its log can go), waits, and returns
// the copy's exit code when the copy ran to its end. The copy is deleted at
// the next restart.
// One uninstaller of an install works at a time: the copy holds a lock named
// after the log's Uninstall key from the moment it has read the log until it
// ends.
// Exit codes: 0 done, 2 the log is missing or damaged (nothing deleted),
// 3 cancelled, 4 something stays (named; the log and the Uninstall entry are
// kept for a later run), the copy ended before it finished (killed or
// crashed), or, under /S, the product still runs (nothing deleted),
// 6 another uninstaller of this install runs (nothing deleted), 7 the copy
// could not start.
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "common/win32/handles.h"
#include "common/win32/program_path.h"
#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "components/uninstaller/running_programs.h"
#include "components/uninstaller/win32_uninstall_system.h"
#include "setup/install/install_paths.h"
#include "setup/install/run_locks.h"
#include "setup/install/win32/install_system.h"
#include "setup/install/win32/run_lock.h"
#include "setup/install/win32/setup_processes.h"
#include "setup/payload/win32/temp_files.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitCancelled = 3;
constexpr int kExitBadLog = 2;
constexpr int kExitIncomplete = 4;
constexpr int kExitAnotherRunning = 6;
constexpr int kExitStartFailed = 7;
constexpr wchar_t kCaption[] = L"卸载程序";  // until the log names the product

struct Arguments {
  bool silent = false;
  std::wstring original;  // set in the TEMP copy: the uninstaller it stands in for
};

Arguments ParseArguments() {
  Arguments out;
  int count = 0;
  LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; args && i < count; ++i) {
    const std::wstring a = args[i];
    if (a == L"/S" || a == L"/s") out.silent = true;
    else if (a == L"/original" && i + 1 < count) out.original = args[++i];
  }
  if (args) ::LocalFree(args);
  return out;
}

std::wstring Quote(const std::wstring& s) { return L"\"" + s + L"\""; }

// The long form, as the Uninstall entry names the program (a short 8.3 path
// would not match it).
std::wstring LongPath(const std::wstring& path) {
  std::wstring out(32768, L'\0');
  const DWORD n = ::GetLongPathNameW(path.c_str(), out.data(), static_cast<DWORD>(out.size()));
  if (n == 0 || n >= out.size()) return path;
  out.resize(n);
  return out;
}

int Message(const std::wstring& caption, const std::wstring& text, UINT type) {
  LogEvent(L"uninstall: box " + text);
  return ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), type);
}

// Shown, or written to the event log under /S.
void Tell(const Arguments& args, const std::wstring& caption, const std::wstring& text, UINT type) {
  if (args.silent)
    LogEvent(L"uninstall: " + text);
  else
    Message(caption, text, type);
}

struct LogRead {
  std::vector<std::uint8_t> bytes;
  std::wstring problem;  // empty when read
};

LogRead ReadLog(const std::wstring& path) {
  LogRead out;
  // Shared for deleting: the uninstaller that works may delete it while
  // another one reads it.
  UniqueKernelHandle f(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     0, nullptr));
  if (!f) {
    const DWORD e = ::GetLastError();
    out.problem = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND
                      ? L"卸载记录不存在，未删除任何内容。\n" + path
                      : L"无法读取卸载记录，未删除任何内容。\n" + path + L"\n" + ToWide(Utf8ToUtf16(SystemErrorText(e)));
    return out;
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(f.get(), &size) || size.QuadPart > (256 << 20)) {
    out.problem = L"卸载记录已损坏，未删除任何内容。\n" + path;
    return out;
  }
  out.bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!out.bytes.empty() && (!::ReadFile(f.get(), out.bytes.data(), static_cast<DWORD>(out.bytes.size()), &read, nullptr) ||
                             read != out.bytes.size())) {
    const DWORD e = ::GetLastError();
    out.problem = L"无法读取卸载记录，未删除任何内容。\n" + path + L"\n" + ToWide(Utf8ToUtf16(SystemErrorText(e)));
  }
  return out;
}

std::wstring AnotherUninstallerText(const std::wstring& product) {
  return L"“" + product + L"”的另一个卸载程序正在运行，请等它结束后再运行卸载程序。未删除任何内容。";
}

// The copy tells its launcher that it ran to its end by setting an event
// named after the copy's file; one that was killed or crashed never sets it.
// Its exit code alone cannot tell: Wine reports 0 for a killed process.
std::wstring EndEventName(const std::wstring& copyPath) {
  return L"Local\\Zuvo.UninstallEnded." + copyPath.substr(copyPath.find_last_of(L'\\') + 1);
}

void SignalEnd(const std::wstring& self) {
  UniqueKernelHandle ended(::OpenEventW(EVENT_MODIFY_STATE, FALSE, EndEventName(self).c_str()));
  if (ended) ::SetEvent(ended.get());
}

// Whether another uninstaller of this install works now; `caption` becomes
// the product's name when the log names it. Its log unread, the working copy
// says why.
bool AnotherUninstallerRuns(const std::wstring& logPath, std::wstring& caption) {
  const LogRead read = ReadLog(logPath);
  if (!read.problem.empty()) return false;
  const auto log = DecodeUninstallLog(read.bytes);
  if (!log) return false;
  caption = ToWide(log->productName);
  return RunLockHeld(UninstallLockName(log->keyName));
}

int Launch(const std::wstring& self, const Arguments& args) {
  // Refused before the copy and its elevation prompt.
  std::wstring caption = kCaption;
  const std::wstring logPath = self.substr(0, self.find_last_of(L'.')) + L".log";
  auto refusedForAnother = [&] {
    if (!AnotherUninstallerRuns(logPath, caption)) return false;
    Tell(args, caption, AnotherUninstallerText(caption), MB_ICONWARNING);
    return true;
  };
  if (refusedForAnother()) return kExitAnotherRunning;
  const std::wstring copy = ToWide(GetTempDirectory() + NewGuidText()) + L"_uninstall.exe";
  if (!::CopyFileW(self.c_str(), copy.c_str(), FALSE)) {
    const DWORD error = ::GetLastError();
    // Another uninstaller, started meanwhile, may have moved this program
    // out of its folder, or ended and removed the install.
    if (refusedForAnother()) return kExitAnotherRunning;
    if (const LogRead read = ReadLog(logPath); !read.problem.empty()) {
      Tell(args, caption, read.problem, MB_ICONERROR);
      return kExitBadLog;
    }
    Tell(args, caption, L"无法将卸载程序复制到临时文件夹：" + copy + L"\n" + ToWide(Utf8ToUtf16(SystemErrorText(error))),
         MB_ICONERROR);
    return kExitStartFailed;
  }
  UniqueKernelHandle ended(::CreateEventW(nullptr, TRUE, FALSE, EndEventName(copy).c_str()));
  bool failed = false;
  DWORD code = kExitStartFailed;
  try {
    code = RunElevated(copy, L"/original " + Quote(self) + (args.silent ? L" /S" : L""), &failed);
  } catch (const ElevationRefused&) {
    ::DeleteFileW(copy.c_str());
    return kExitCancelled;
  }
  if (failed) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(copy.c_str());
    Tell(args, caption, L"无法启动卸载程序：" + copy + L"\n" + ToWide(Utf8ToUtf16(SystemErrorText(error))), MB_ICONERROR);
    return kExitStartFailed;
  }
  // Without the event nothing can be told apart: the copy's code stands.
  if (!ended || ::WaitForSingleObject(ended.get(), 0) == WAIT_OBJECT_0) return static_cast<int>(code);
  LogEvent(L"uninstall: the working copy ended before it finished (exit code " + std::to_wstring(code) + L")");
  Tell(args, caption, L"卸载未完成：卸载程序在完成之前意外结束。可再次运行卸载程序完成卸载。", MB_ICONERROR);
  return kExitIncomplete;
}

// The product's programs of this install: Zuvo.exe and Pondrix.exe where the
// log put them.
std::vector<std::wstring> ProductPrograms(const UninstallLog& log) {
  std::vector<std::wstring> out;
  for (const auto& f : log.files) {
    if (f.kind != kUnsKindFile) continue;
    const std::u16string name = FileNameOfPath(f.path);
    if (EqualsIgnoreAsciiCase(name, u"Zuvo.exe") || EqualsIgnoreAsciiCase(name, u"Pondrix.exe")) out.push_back(ToWide(f.path));
  }
  return out;
}

// False when the user cancels (or, under /S, at once) while one still runs.
bool ProductProgramsClosed(const Arguments& args, const std::wstring& caption, const UninstallLog& log) {
  for (;;) {
    const std::vector<std::wstring> running = RunningImages(ProductPrograms(log));
    if (running.empty()) return true;
    std::wstring text = L"以下程序正在运行，请先关闭它们，卸载程序才能继续：";
    for (const auto& r : running) text += L"\n" + r;
    if (args.silent) {
      for (const auto& r : running) LogEvent(L"uninstall: running " + r);
      LogEvent(L"uninstall: " + text);
      return false;
    }
    if (Message(caption, text, MB_ICONWARNING | MB_RETRYCANCEL) != IDRETRY) return false;
  }
}

std::wstring ClosingText(const std::wstring& caption, const UninstallResult& result) {
  std::wstring text;
  if (result.ok()) {
    text = caption + L" 已成功地从您的计算机中移除。";
  } else if (result.logRemoved) {
    text = L"以下项目无法删除，卸载未完成。卸载记录和卸载信息已删除，请手动删除这些项目：";
    for (const auto& f : result.failedFiles) text += L"\n" + ToWide(f);
    for (const auto& r : result.failedRegistry) text += L"\n注册表：" + ToWide(r);
  } else {
    text = L"以下项目无法删除，卸载未完成。卸载记录已保留，可再次运行卸载程序：";
    for (const auto& f : result.failedFiles) text += L"\n" + ToWide(f);
    for (const auto& r : result.failedRegistry) text += L"\n注册表：" + ToWide(r);
  }
  if (!result.atRestart.empty()) {
    text += L"\n\n卸载程序自身的文件将在重新启动计算机后删除：";
    for (const auto& f : result.atRestart) text += L"\n" + ToWide(f);
  }
  if (!result.keptFiles.empty()) {
    text += L"\n\n以下文件与您的游戏一起保留：";
    for (const auto& f : result.keptFiles) text += L"\n" + ToWide(f);
  }
  if (!result.keptFolders.empty()) {
    text += L"\n\n以下文件夹中有其他文件，已保留：";
    for (const auto& f : result.keptFolders) text += L"\n" + ToWide(f);
  }
  return text;
}

// The log, or nothing when it is missing or damaged (the user is told).
std::optional<UninstallLog> ReadCheckedLog(const Arguments& args, const std::wstring& logPath) {
  const LogRead read = ReadLog(logPath);
  if (!read.problem.empty()) {
    Tell(args, kCaption, read.problem, MB_ICONERROR);
    return std::nullopt;
  }
  auto log = DecodeUninstallLog(read.bytes);
  if (!log) {
    LogEvent(L"uninstall: " + ToWide(Utf8ToUtf16(log.error().message)));
    Tell(args, kCaption, L"卸载记录已损坏，未删除任何内容。\n" + logPath + L"\n记录的内容不完整或已被改动。", MB_ICONERROR);
    return std::nullopt;
  }
  return std::move(*log);
}

int Uninstall(const Arguments& args) {
  const std::wstring original = args.original;
  const std::wstring logPath = original.substr(0, original.find_last_of(L'.')) + L".log";
  auto log = ReadCheckedLog(args, logPath);
  if (!log) return kExitBadLog;
  // Held to the end of the run.
  const RunLock lock(UninstallLockName(log->keyName));
  if (!lock.Taken()) {
    Tell(args, ToWide(log->productName), AnotherUninstallerText(ToWide(log->productName)), MB_ICONWARNING);
    return kExitAnotherRunning;
  }
  // Read again under the lock: another uninstaller may have ended between.
  log = ReadCheckedLog(args, logPath);
  if (!log) return kExitBadLog;
  Win32UninstallSystem system;
  const HeaderCheck header = CheckLogHeader(*log, FromWide(original), system);
  if (!header.ok) {
    Tell(args, kCaption, L"卸载记录已损坏，未删除任何内容。\n" + logPath + L"\n" + ToWide(header.reason), MB_ICONERROR);
    return kExitBadLog;
  }
  const std::wstring caption = ToWide(log->productName);
  if (!args.silent &&
      Message(caption, L"确实要完全移除 " + caption + L" 及其所有组件吗？", MB_ICONQUESTION | MB_YESNO) != IDYES)
    return kExitCancelled;
  if (!ProductProgramsClosed(args, caption, *log)) return args.silent ? kExitIncomplete : kExitCancelled;

  const UninstallResult result = RunUninstall(*log, FromWide(original), FromWide(logPath), system);
  for (const auto& f : result.failedFiles) LogEvent(L"uninstall: not removed " + ToWide(f));
  for (const auto& r : result.failedRegistry) LogEvent(L"uninstall: not removed " + ToWide(r));
  for (const auto& f : result.atRestart) LogEvent(L"uninstall: at restart " + ToWide(f));
  const std::wstring text = ClosingText(caption, result);
  if (args.silent)
    LogEvent(L"uninstall: " + text);
  else
    Message(caption, text, result.ok() ? MB_ICONINFORMATION : MB_ICONERROR);
  LogEvent(L"uninstall: done " + std::to_wstring(result.failedFiles.size() + result.failedRegistry.size()) +
           L" failed, " + std::to_wstring(result.keptFolders.size()) + L" kept");
  return result.ok() ? kExitOk : kExitIncomplete;
}

}  // namespace
}  // namespace zuvo::setup

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace zuvo::setup;
  try {
    const Arguments args = ParseArguments();
    const std::wstring self = zuvo::ProgramFilePath();
    // Never the install folder as current folder (a shortcut's working
    // folder, or this program's own when it is started in place as its
    // working copy): a process's current folder cannot be removed.
    ::SetCurrentDirectoryW(zuvo::ToWide(GetTempDirectory()).c_str());
    if (args.original.empty()) return Launch(LongPath(self), args);
    // The TEMP copy asks for its own removal: it runs elevated, where the
    // request is allowed. Started in place it is the install's own program,
    // which the run removes (a request would remove a reinstalled one).
    if (!zuvo::EqualsIgnoreAsciiCase(zuvo::FromWide(LongPath(self)), zuvo::FromWide(LongPath(args.original))))
      ::MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    const int code = Uninstall(args);
    SignalEnd(self);
    return code;
  } catch (const std::exception& e) {
    ::MessageBoxW(nullptr, (L"卸载程序出错：" + zuvo::ToWide(zuvo::Utf8ToUtf16(e.what()))).c_str(), kCaption, MB_ICONERROR);
    return 1;
  }
}
