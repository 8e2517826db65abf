// uninstall.exe: reads "<own name>.log" and removes what the install made.
// The program in the install folder copies itself to TEMP and starts the copy
// elevated (so the folder, its file and its log can go), waits, and returns
// the copy's exit code. The copy is deleted at the next restart.
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/win32/program_path.h"
#include "common/win32/test_log.h"
#include "common/win32/wide.h"
#include "components/uninstaller/win32_uninstall_system.h"
#include "setup/install/win32/setup_processes.h"
#include "setup/payload/win32/temp_files.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitCancelled = 3;
constexpr int kExitBadLog = 2;
constexpr int kExitIncomplete = 4;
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

int Message(const std::wstring& caption, const std::wstring& text, UINT type) {
  LogEvent(L"uninstall: box " + text);
  return ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), type);
}

int Launch(const std::wstring& self, const Arguments& args) {
  const std::wstring copy = ToWide(GetTempDirectory() + NewGuidText()) + L"_uninstall.exe";
  if (!::CopyFileW(self.c_str(), copy.c_str(), FALSE)) {
    Message(kCaption, L"无法将卸载程序复制到临时文件夹：" + copy, MB_ICONERROR);
    return kExitStartFailed;
  }
  ::MoveFileExW(copy.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  bool failed = false;
  DWORD code = kExitStartFailed;
  try {
    code = RunElevated(copy, L"/original " + Quote(self) + (args.silent ? L" /S" : L""), &failed);
  } catch (const ElevationRefused&) {
    return kExitCancelled;
  }
  if (failed) {
    Message(kCaption, L"无法启动卸载程序：" + copy, MB_ICONERROR);
    return kExitStartFailed;
  }
  return static_cast<int>(code);
}

int Uninstall(const Arguments& args) {
  const std::wstring original = args.original;
  const std::wstring logPath = original.substr(0, original.find_last_of(L'.')) + L".log";
  std::vector<std::uint8_t> bytes;
  bool opened = false;
  {
    std::ifstream in(std::filesystem::path(logPath), std::ios::binary);
    opened = in.is_open();
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto log = DecodeUninstallLog(bytes);
  if (!opened || !log) {
    const std::string why = !opened ? "the file cannot be read" : log.error().message;
    const std::wstring text = L"卸载记录已损坏，未删除任何内容。\n" + logPath + L"\n" + ToWide(Utf8ToUtf16(why));
    if (args.silent)
      LogEvent(L"uninstall: " + text);
    else
      Message(kCaption, text, MB_ICONERROR);
    return kExitBadLog;
  }
  const std::wstring caption = ToWide(log->productName);
  if (!args.silent &&
      Message(caption, L"确实要完全移除 " + caption + L" 及其所有组件吗？", MB_ICONQUESTION | MB_YESNO) != IDYES)
    return kExitCancelled;

  Win32UninstallSystem system;
  const UninstallResult result = RunUninstall(*log, FromWide(original), FromWide(logPath), system);
  std::wstring text = result.ok() ? caption + L" 已成功地从您的计算机中移除。" : L"以下文件无法删除：";
  for (const auto& f : result.failedFiles) text += L"\n" + ToWide(f);
  if (!result.keptFolders.empty()) {
    text += L"\n\n以下文件夹中有其他文件，已保留：";
    for (const auto& f : result.keptFolders) text += L"\n" + ToWide(f);
  }
  if (!args.silent) Message(caption, text, result.ok() ? MB_ICONINFORMATION : MB_ICONERROR);
  LogEvent(L"uninstall: done " + std::to_wstring(result.failedFiles.size()) + L" failed, " +
           std::to_wstring(result.keptFolders.size()) + L" kept");
  return result.ok() ? kExitOk : kExitIncomplete;
}

}  // namespace
}  // namespace zuvo::setup

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace zuvo::setup;
  try {
    const Arguments args = ParseArguments();
    if (args.original.empty()) return Launch(zuvo::ProgramFilePath(), args);
    return Uninstall(args);
  } catch (const std::exception& e) {
    ::MessageBoxA(nullptr, e.what(), "uninstall", MB_ICONERROR);
    return 1;
  }
}
