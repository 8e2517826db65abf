// setup_install_bench SETUP.EXE WORKFOLDER [rounds]: in one process, rounds of
// two passes over the payload of an appended Setup, each into a fresh folder:
//   (a) the reader alone: every installed file through ExtractFile;
//   (b) the engine's whole RunInstall: the payload check before anything is
//       made, folders, files, attributes, times, registry, shortcuts, both
//       logs and the uninstaller.
// The best of each is kept. Programs the engine starts (regsvr32) go through
// its process interface and are timed apart: a process start under Wine
// measures Wine, not the engine.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/win32/wide.h"
#include "setup/install/win32/install_wizard.h"
#include "setup/payload/setup_files_script.h"
#include "setup/payload/win32/temp_files.h"
#include "setup/install/install_plan.h"
#include "setup/script/win32/install_search_win32.h"

namespace zuvo::setup {
namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time between two steady_clock readings, in seconds as a double.
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Times the programs the install starts, apart from the install.
class TimedRunner final : public IProcessRunner {
 public:
  // Every call is timed and counted, whatever its result, and then forwarded to the Win32 runner.
  WaitResult RunAndWait(const std::wstring& commandLine, DWORD timeoutMs, const std::wstring& workFolder) override {
    const auto t0 = Clock::now();
    const WaitResult r = real_.RunAndWait(commandLine, timeoutMs, workFolder);
    seconds += Seconds(t0, Clock::now());
    ++count;
    return r;
  }
  void RunFile(const std::wstring& path, int osMajor) override {
    const auto t0 = Clock::now();
    real_.RunFile(path, osMajor);
    seconds += Seconds(t0, Clock::now());
    ++count;
  }
  // Totals for one runner. Run makes a fresh runner each round, so these are per round.
  double seconds = 0;
  int count = 0;

 private:
  Win32ProcessRunner real_;
};

// The tree is removed depth first. Attributes are reset to normal before each delete so read-only
// entries can go. Failures are ignored, and the folder itself is removed last.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // Skipping these keeps the recursion from entering the folder itself or its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring full = folder + L"\\" + name;
      ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        ::DeleteFileW(full.c_str());
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(folder.c_str());
}

// Sums only entries of file kind with the install flag, the same filter that pass (a) extracts.
struct Totals {
  std::int64_t bytes = 0;
  int files = 0;
};

int Run(const std::wstring& setup, const std::wstring& work, int rounds) {
  // The folder keeps its trailing backslash. With no backslash, npos + 1 wraps to 0 and the folder
  // is empty.
  const std::wstring folder = setup.substr(0, setup.find_last_of(L'\\') + 1);
  PayloadSession session(PayloadLocation{FromWide(folder), FromWide(setup), FromWide(folder)});
  session.Load();
  if (!session.Present()) {
    std::fprintf(stderr, "no payload in the file\n");
    return 1;
  }
  TCompileInfo script;
  ParseScriptBytes(script, session.ScriptBytes());
  Totals totals;
  for (const auto& f : script.Files())
    if (f.kind == kFileKindFile && (f.flags & kFileFlagInstall)) {
      totals.bytes += f.size;
      ++totals.files;
    }

  // The best times start at 1e30 so the first round's figures replace them.
  double bestExtract = 1e30, bestInstall = 1e30, programSeconds = 0, verifySeconds = 0;
  std::vector<double> actionSeconds;
  int programs = 0;
  ::CreateDirectoryW(work.c_str(), nullptr);
  for (int round = 0; round < rounds; ++round) {
    // (a) into the same folders the install uses, made before the clock starts.
    const std::wstring a = work + L"\\extract" + std::to_wstring(round);
    // Each round resolves a copy of the script for its own folder. A refused path throws, and
    // wmain catches it.
    TCompileInfo layout = script;
    TINSTALL_PROCESS_PARMS parms;
    parms.installFolder = FromWide(a);
    if (auto st = ResolveFilePaths(layout, parms, Win32Environment()); !st)
      throw std::runtime_error("refused path: " + Utf16ToUtf8(st.error().path));
    Win32DirectoryMaker maker;
    TCustomUnsLib scratch;
    // Each file's parent folder, taken up to the last backslash of its source path, is made here,
    // outside the timed span.
    for (const auto& f : layout.Files())
      if (f.kind == kFileKindFile) (void)scratch.CreateDirs(f.source.substr(0, f.source.rfind(u'\\')), maker);
    auto t0 = Clock::now();
    for (const auto& f : layout.Files())
      if (f.kind == kFileKindFile && (f.flags & kFileFlagInstall)) session.ExtractFile(f.id, f.source, nullptr, f.size);
    // Closing the session is inside the timed span.
    session.Close();
    bestExtract = std::min(bestExtract, Seconds(t0, Clock::now()));
    RemoveTree(a);

    const std::wstring b = work + L"\\install" + std::to_wstring(round);
    // Each round builds a new wizard over the same session and parses the script into it again.
    TInstallWizard wizard(session);
    ParseScriptBytes(wizard.Script(), session.ScriptBytes());
    wizard.FillParms();
    wizard.Parms().installFolder = FromWide(b);
    // The runner lives until the end of the iteration, past RunInstall.
    TimedRunner runner;
    wizard.SetProcessRunner(&runner);
    t0 = Clock::now();
    wizard.RunInstall();
    // Time spent in started programs is subtracted. For example, 2.0 s in all with 0.5 s in
    // regsvr32 counts as 1.5 s.
    const double install = Seconds(t0, Clock::now()) - runner.seconds;
    bestInstall = std::min(bestInstall, install);
    // After the min, this holds exactly when this round is the new best or ties it. The breakdown
    // therefore comes from the latest best round.
    if (install <= bestInstall) {
      actionSeconds = wizard.ActionSeconds();
      verifySeconds = wizard.VerifySeconds();
      programSeconds = runner.seconds;
      programs = runner.count;
    }
    RemoveTree(b);
  }
  // One MB here is 1,048,576 bytes.
  const double mb = totals.bytes / 1048576.0;
  std::printf("payload: %d files, %.1f MB\n", totals.files, mb);
  std::printf("(a) reader alone:   %.3f s  %.1f MB/s  %.0f files/s\n", bestExtract, mb / bestExtract,
              totals.files / bestExtract);
  std::printf("(b) whole install:  %.3f s  %.1f MB/s  %.0f files/s  (without programs)\n", bestInstall,
              mb / bestInstall, totals.files / bestInstall);
  std::printf("programs started:   %d in %.3f s (timed apart)\n", programs, programSeconds);
  // The check's share is taken of the best install time, which already excludes programs.
  std::printf("payload check:      %.3f s  %.1f %% of the install (goal <= 10 %%)\n", verifySeconds,
              100.0 * verifySeconds / bestInstall);
  // The labels name the entries of ActionSeconds by position.
  static const char* const kKinds[] = {"programs", "clear attributes", "folders", "uninstaller", "logs", "copy",
                                       "keep", "registry", "links", "url", "run key", "run file", "reg import",
                                       "folder attributes", "attributes+time", "uninstall key"};
  std::printf("install steps (best round):");
  // The loop stops at whichever is shorter: the timings or the labels.
  for (std::size_t i = 0; i < actionSeconds.size() && i < std::size(kKinds); ++i)
    if (actionSeconds[i] >= 0.0005) std::printf(" %s %.3f;", kKinds[i], actionSeconds[i]);
  std::printf("\n");
  // For example, 0.9 s to extract against 1.2 s to install gives 0.75.
  std::printf("ratio extract/install (install with its payload check): %.2f (goal >= 0.75)\n", bestExtract / bestInstall);
  return 0;
}

}  // namespace
}  // namespace zuvo::setup

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: setup_install_bench SETUP.EXE WORKFOLDER [rounds]\n");
    return 2;
  }
  try {
    // rounds defaults to 5 when no third argument is given.
    const int code = zuvo::setup::Run(argv[1], argv[2], argc > 3 ? _wtoi(argv[3]) : 5);
    zuvo::setup::DeleteTempFiles();
    return code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "failed: %s\n", e.what());
    return 1;
  }
}
