// A stand-in Setup for the Wine tests: loads the payload from wherever this
// exe finds it (its "_Setup.dat", its "MEDIA" resource, or its own overlay)
// through the real Win32 side and writes what it read into a folder.
//   payload_probe.exe <out folder> [count-prompts]
//   payload_probe.exe <out folder> load    (start-up loading, as Setup does)
// Exit codes: 0 read, 2 damaged package, 3 install aborted (missing volume).
#include <windows.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "setup/payload/payload_error.h"
#include "setup/payload/setup_files_script.h"
#include "setup/payload/win32/payload_session.h"
#include "setup/payload/win32/setup_loader.h"
#include "setup/payload/win32/temp_files.h"
#include "setup/payload/win32/win32_file.h"
#include "wide.h"
#include "zuvo/utf.h"

using namespace zuvo;
using namespace zuvo::setup;

namespace {

void WriteText(const std::u16string& path, const std::string& text, bool append = false) {
  FILE* f = _wfopen(ToWide(path).c_str(), append ? L"ab" : L"wb");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

int Run(const std::u16string& out, bool countPrompts) {
  PayloadSession session(CurrentPayloadLocation());
  if (countPrompts)
    session.SetVolumePrompt(u"Probe", [&](const std::u16string& caption) {
      WriteText(out + u"prompts.txt", Utf16ToUtf8(caption) + "\n", true);
    });
  session.Load();
  if (!countPrompts && session.Present()) {
    // Like Setup: the prompt's caption is the product name from the script.
    TCompileInfo script;
    ParseScriptBytes(script, session.ScriptBytes());
    session.SetVolumePrompt(script.GetProductName(), ShowVolumePrompt);
  }
  std::string report = "kind=" + std::to_string(static_cast<int>(session.SourceKind())) + "\n";
  report += "present=" + std::to_string(session.Present() ? 1 : 0) + "\n";
  if (session.Present()) {
    report += "coding=" + std::to_string(static_cast<int>(session.Index().Coding())) + "\n";
    report += "codecLoaded=" + std::to_string(session.Libraries().CodecLoaded() ? 1 : 0) + "\n";
    report += "codecFile=" + std::to_string(FileExists(session.CodecPath()) ? 1 : 0) + "\n";
    report += "uninstaller=" + std::to_string(session.UninstallerImage().size()) + "\n";
    Win32FileSink script(out + u"script.bin");
    script.Write(session.ScriptBytes());
  }
  WriteText(out + u"report.txt", report);
  // Sizes from the script when it is a real one (the synthetic payloads of
  // the tests carry random script bytes).
  std::map<std::uint32_t, std::int64_t> sizes;
  if (session.Present()) {
    TCompileInfo script;
    if (script.Parse(session.ScriptBytes()))
      for (const TCOMPILE_FILE_DATA& f : script.Files()) sizes[f.id] = f.size;
  }
  std::set<std::uint32_t> done;
  ProgressCounter progress;
  std::int64_t calls = 0;
  progress.callback = [&](const std::u16string&, std::int64_t, std::int64_t) { ++calls; };
  for (const ChunkRecord& r : session.Index().Chunks()) {
    if (!done.insert(r.fileId).second) continue;
    progress.currentName = Utf8ToUtf16(std::to_string(r.fileId));
    const auto size = sizes.find(r.fileId);
    session.ExtractFile(r.fileId, out + progress.currentName + u".bin", &progress,
                        size == sizes.end() ? std::nullopt : std::optional<std::int64_t>(size->second));
  }
  WriteText(out + u"report.txt",
            "decoded=" + std::to_string(progress.done) + "\ncallbacks=" + std::to_string(calls) + "\nok=1\n", true);
  return 0;
}

// Setup's start-up loading; copies each setup-time file out before TEMP is
// cleaned, and reports where the script now points.
int RunLoad(const std::u16string& out) {
  PayloadSession session(CurrentPayloadLocation());
  TCompileInfo script;
  LoadCallbacks callbacks;
  std::string report;
  std::int64_t lastDone = -1, lastTotal = -1;
  callbacks.onShowLoading = [&] {
    report += "loadingShown=1\n";
    callbacks.onLoadProgress = [&](const std::u16string&, std::int64_t total, std::int64_t done) {
      lastDone = done;
      lastTotal = total;
    };
  };
  if (!LoadPayloadAndSetupFiles(session, script, callbacks)) report += "present=0\n";
  report += "progress=" + std::to_string(lastDone) + "/" + std::to_string(lastTotal) + "\n";
  report += "background=" + Utf16ToUtf8(script.GetBackgroundImage()) + "\n";
  report += "temp=" + Utf16ToUtf8(GetTempDirectory()) + "\n";
  for (const TCOMPILE_FILE_DATA& f : script.Files()) {
    if (f.kind < kFileKindSetupResource) continue;
    report += "setup=" + std::to_string(f.id) + "|" + Utf16ToUtf8(f.installFolder) + "|" + Utf16ToUtf8(f.source) + "\n";
    ::CopyFileW(ToWide(f.source).c_str(), ToWide(out + u"setup_" + Utf8ToUtf16(std::to_string(f.id)) + u".bin").c_str(), FALSE);
  }
  StartBackgroundMusic(session, script);
  WriteText(out + u"report.txt", report + "ok=1\n");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  std::u16string out = FromWide(argv[1]);
  if (out.back() != u'\\') out.push_back(u'\\');
  const bool countPrompts = argc > 2 && std::wstring(argv[2]) == L"count-prompts";
  int code = 0;
  try {
    code = argc > 2 && std::wstring(argv[2]) == L"load" ? RunLoad(out) : Run(out, countPrompts);
  } catch (const PayloadError& e) {
    WriteText(out + u"error.txt", e.what());
    code = 2;
  } catch (const InstallAborted& e) {
    WriteText(out + u"error.txt", e.what());
    code = 3;
  } catch (const std::exception& e) {
    WriteText(out + u"error.txt", e.what());
    code = 4;
  }
  DeleteTempFiles();
  return code;
}
