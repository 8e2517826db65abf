// The real Win32 side reads the payload from each of its three places: the
// probe exe with an appended payload, the same exe beside "_Setup.dat" and
// its volumes, and a probe linked with a "MEDIA" resource.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../setup_payload/payload_test_support.h"
#include "setup/payload/setup_files_script.h"
#include "setup/payload/volume_name.h"
#include "setup/payload/win32/payload_sources.h"
#include "setup/payload/win32/temp_files.h"
#include "setup/payload/win32/win32_file.h"
#include "wide.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;
using testing::MixedBytes;

// The probe executables, kelzip.dll and the payload_fixture folder are all looked up beside the
// running test executable.
std::u16string BinFolder() { return FolderOf(GetSetupPath()); }

// Empty when the file is missing.
Bytes ReadAll(const std::u16string& path) {
  // A missing file reads as empty, so a missing error.txt adds nothing to a failure message and a
  // missing N.bin compares as empty bytes.
  if (!FileExists(path)) return {};
  Win32FileSource source(path);
  return ReadRange(source, 0, source.Size());
}

void WriteAll(const std::u16string& path, const Bytes& bytes) {
  Win32FileSink sink(path);
  sink.Write(bytes);
}

std::string ReadText(const std::u16string& path) {
  const Bytes b = ReadAll(path);
  return std::string(b.begin(), b.end());
}

// A fresh folder under TEMP for one case (the media folder).
std::u16string NewFolder() {
  // Each case gets a fresh TEMP folder: "out" receives the probe's reports, and "Data" has to
  // exist before volume files named by VolumeFileName are written into it.
  const std::u16string folder = CreateSetupTempFolder();
  ::CreateDirectoryW(ToWide(folder + u"out").c_str(), nullptr);
  ::CreateDirectoryW(ToWide(folder + u"Data").c_str(), nullptr);
  return folder;
}

// Runs the probe and waits up to 120 s; 999 means the process could not start, 998 remains if the
// exit code cannot be read, and a timeout leaves STILL_ACTIVE (259), which fails every expected
// code.
DWORD RunProbe(const std::u16string& exe, const std::u16string& out, bool countPrompts = true) {
  std::wstring cmd = L"\"" + ToWide(exe) + L"\" \"" + ToWide(out) + L"\"";
  // With count-prompts the probe's volume prompt appends its caption "Probe" to prompts.txt
  // instead of showing a dialog.
  if (countPrompts) cmd += L" count-prompts";
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  // CreateProcessW may modify the command-line buffer, so a writable cmd.data() is passed rather
  // than a literal.
  if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 999;
  ::WaitForSingleObject(pi.hProcess, 120000);
  DWORD code = 998;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return code;
}

struct Content {
  std::vector<Bytes> data;
  PayloadParts parts;
};

Content MakeContent(ChunkCoding coding) {
  Content c;
  // 5 bytes, an empty file, 250 000 bytes that span 40 KiB volumes, and 80 000 bytes flagged as
  // setup-time (id 4).
  c.data = {MixedBytes(5, 1), {}, MixedBytes(250'000, 2), MixedBytes(80'000, 3)};
  c.parts.script = MixedBytes(1000, 4);
  c.parts.uninstallerImage = MixedBytes(333, 5);
  // Codec payloads carry the built kelzip.dll as their codec image so the probe can load it at run
  // time.
  if (coding == ChunkCoding::Codec) c.parts.codecImage = ReadAll(BinFolder() + u"kelzip.dll");
  for (std::uint32_t i = 0; i < c.data.size(); ++i) c.parts.files.push_back({i + 1, c.data[i], i == 3});
  return c;
}

PayloadWriterOptions Options(ChunkCoding coding) {
  PayloadWriterOptions o;
  o.coding = coding;
  // The encoder is set for every coding; the writer throws without it when the coding is Codec.
  o.codecEncoder = [](std::span<const std::uint8_t> b) { return kelzip::Encode(b); };
  return o;
}

// The probe names each output file after its file id, and its "uninstaller=" line reports the
// uninstaller image size, 333 here.
void ExpectFilesRead(const std::u16string& out, const Content& c) {
  const std::string report = ReadText(out + u"report.txt");
  EXPECT_NE(report.find("ok=1"), std::string::npos) << report << ReadText(out + u"error.txt");
  EXPECT_NE(report.find("uninstaller=333"), std::string::npos) << report;
  EXPECT_EQ(ReadAll(out + u"script.bin"), c.parts.script);
  for (std::uint32_t i = 0; i < c.data.size(); ++i)
    EXPECT_EQ(ReadAll(out + Utf8ToUtf16(std::to_string(i + 1)) + u".bin"), c.data[i]) << "file " << i + 1;
}

class OverlaySource : public ::testing::TestWithParam<ChunkCoding> {};

TEST_P(OverlaySource, TheExeReadsItsOwnAppendedPayload) {
  const std::u16string dir = NewFolder();
  const Content c = MakeContent(GetParam());
  // The payload is appended to a copy of the probe itself, so the probe reads its own overlay.
  WriteAll(dir + u"Setup.exe", WriteAppendedPayload(ReadAll(BinFolder() + u"payload_probe.exe"), c.parts, Options(GetParam())));
  ASSERT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 0u) << ReadText(dir + u"out\\error.txt");
  ExpectFilesRead(dir + u"out\\", c);
  const std::string report = ReadText(dir + u"out\\report.txt");
  // The probe prints SourceKind as an integer: 2 here for the overlay, while the other tests
  // expect 0 for "_Setup.dat" and 1 for the resource.
  EXPECT_NE(report.find("kind=2"), std::string::npos) << report;
  if (GetParam() == ChunkCoding::Codec) EXPECT_NE(report.find("codecLoaded=1"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Codings, OverlaySource,
                         ::testing::Values(ChunkCoding::Stored, ChunkCoding::Zlib, ChunkCoding::Codec));

TEST(VolumeSource, SetupDatAndVolumesAreRead) {
  const std::u16string dir = NewFolder();
  const Content c = MakeContent(ChunkCoding::Codec);
  const VolumePayload v = WriteVolumePayload(c.parts, Options(ChunkCoding::Codec), 40 * 1024);
  // Guards that the 40 KiB split really produced several volumes, so decoding across volumes is
  // exercised.
  ASSERT_GE(v.volumes.size(), 3u);
  ::CopyFileW(ToWide(BinFolder() + u"payload_probe.exe").c_str(), ToWide(dir + u"Setup.exe").c_str(), FALSE);
  WriteAll(dir + u"_Setup.dat", v.setupDat);
  // Volume files are numbered from 1 on disk, while the vector index is n − 1.
  for (std::uint32_t n = 1; n <= v.volumes.size(); ++n) WriteAll(dir + VolumeFileName(n), v.volumes[n - 1]);
  ASSERT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 0u) << ReadText(dir + u"out\\error.txt");
  ExpectFilesRead(dir + u"out\\", c);
  EXPECT_NE(ReadText(dir + u"out\\report.txt").find("kind=0"), std::string::npos);
}

TEST(VolumeSource, AMissingVolumeIsAskedForThreeTimesThenAborts) {
  const std::u16string dir = NewFolder();
  const Content c = MakeContent(ChunkCoding::Zlib);
  const VolumePayload v = WriteVolumePayload(c.parts, Options(ChunkCoding::Zlib), 40 * 1024);
  ASSERT_GE(v.volumes.size(), 3u);
  ::CopyFileW(ToWide(BinFolder() + u"payload_probe.exe").c_str(), ToWide(dir + u"Setup.exe").c_str(), FALSE);
  WriteAll(dir + u"_Setup.dat", v.setupDat);
  WriteAll(dir + VolumeFileName(1), v.volumes[0]);  // Data\_0002.dat is missing
  // Exit code 3 is the probe's mapping of InstallAborted.
  EXPECT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 3u);
  // Each failed attempt appends one "Probe" line, so three lines mean three prompts before the
  // abort.
  EXPECT_EQ(ReadText(dir + u"out\\prompts.txt"), "Probe\nProbe\nProbe\n");
  EXPECT_NE(ReadText(dir + u"out\\error.txt").find("_0002.dat"), std::string::npos);
  // The file that needed volume 2 is not left behind half written.
  EXPECT_EQ(::GetFileAttributesW(ToWide(dir + u"out\\3.bin").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(NoPayload, ABareExeLoadsNothing) {
  const std::u16string dir = NewFolder();
  ::CopyFileW(ToWide(BinFolder() + u"payload_probe.exe").c_str(), ToWide(dir + u"Setup.exe").c_str(), FALSE);
  ASSERT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 0u) << ReadText(dir + u"out\\error.txt");
  // A copy of the probe with nothing behind its image loads no payload yet still exits with 0.
  EXPECT_NE(ReadText(dir + u"out\\report.txt").find("present=0"), std::string::npos);
}

// Bytes behind the exe's own image are a payload, so a trailer that marks
// none is damage: 96 zero bytes behind a bare exe, or 4 behind a stored one.
TEST(DamagedPayload, ZerosBehindTheImageAreNotNoPayload) {
  const std::u16string dir = NewFolder();
  Bytes bare = ReadAll(BinFolder() + u"payload_probe.exe");
  bare.insert(bare.end(), 96, 0);
  WriteAll(dir + u"Setup.exe", bare);
  // Exit code 2 is the probe's mapping of PayloadError.
  EXPECT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 2u);
  EXPECT_NE(ReadText(dir + u"out\\error.txt").find("marks no payload"), std::string::npos);

  const Content c = MakeContent(ChunkCoding::Stored);
  Bytes exe = WriteAppendedPayload(ReadAll(BinFolder() + u"payload_probe.exe"), c.parts, Options(ChunkCoding::Stored));
  // Even behind a complete stored payload, four zero bytes at the end give the same "marks no
  // payload" error.
  exe.insert(exe.end(), 4, 0);
  WriteAll(dir + u"Setup.exe", exe);
  EXPECT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 2u);
  EXPECT_NE(ReadText(dir + u"out\\error.txt").find("marks no payload"), std::string::npos);
}

TEST(DamagedPayload, JunkAfterThePayloadIsRefused) {
  const std::u16string dir = NewFolder();
  const Content c = MakeContent(ChunkCoding::Zlib);
  Bytes exe = WriteAppendedPayload(ReadAll(BinFolder() + u"payload_probe.exe"), c.parts, Options(ChunkCoding::Zlib));
  // Seven nonzero bytes after a complete payload produce the generic damage message instead of a
  // read.
  exe.insert(exe.end(), {1, 2, 3, 4, 5, 6, 7});
  WriteAll(dir + u"Setup.exe", exe);
  EXPECT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 2u);
  EXPECT_NE(ReadText(dir + u"out\\error.txt").find("The setup package is damaged"), std::string::npos);
}

TEST(DamagedPayload, MissingCodecLibraryFailsTheFile) {
  const std::u16string dir = NewFolder();
  Content c = MakeContent(ChunkCoding::Codec);
  c.parts.codecImage.clear();  // the payload carries no codec
  WriteAll(dir + u"Setup.exe", WriteAppendedPayload(ReadAll(BinFolder() + u"payload_probe.exe"), c.parts, Options(ChunkCoding::Codec)));
  // The error names the missing codec entry point, unKelzipBuff.
  EXPECT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 2u);
  EXPECT_NE(ReadText(dir + u"out\\error.txt").find("unKelzipBuff"), std::string::npos);
  // No short or empty file is left as if it were complete.
  EXPECT_EQ(::GetFileAttributesW(ToWide(dir + u"out\\1.bin").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace zuvo::setup

namespace zuvo::setup {
namespace {

// The packer's blob of the fixture product, linked as RCDATA "MEDIA".
TEST(MediaResourceSource, TheLinkedResourceIsReadAndItsScriptParses) {
  const std::u16string dir = NewFolder();
  ::CopyFileW(ToWide(BinFolder() + u"payload_probe_media.exe").c_str(), ToWide(dir + u"Setup.exe").c_str(), FALSE);
  ASSERT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 0u) << ReadText(dir + u"out\\error.txt");
  const std::string report = ReadText(dir + u"out\\report.txt");
  EXPECT_NE(report.find("kind=1"), std::string::npos) << report;
  EXPECT_NE(report.find("coding=2"), std::string::npos) << report;
  EXPECT_NE(report.find("codecLoaded=1"), std::string::npos) << report;

  TCompileInfo script;
  ParseScriptBytes(script, ReadAll(dir + u"out\\script.bin"));
  EXPECT_EQ(script.GetProductName(), u"Zuvo 演示");
  const std::u16string fixture = BinFolder() + u"payload_fixture\\";
  std::size_t compared = 0;
  for (const TCOMPILE_FILE_DATA& f : script.Files()) {
    // Directory entries carry no data; every other entry is compared with its source under
    // payload_fixture.
    if (f.kind == kFileKindDirectory) continue;
    const Bytes expected = ReadAll(fixture + f.source);
    ASSERT_FALSE(expected.empty()) << Utf16ToUtf8(f.source);
    EXPECT_EQ(ReadAll(dir + u"out\\" + Utf8ToUtf16(std::to_string(f.id)) + u".bin"), expected) << Utf16ToUtf8(f.source);
    ++compared;
  }
  // The exact count keeps the loop from passing with nothing compared.
  EXPECT_EQ(compared, 7u);
}

// A resource payload wins over the overlay, and "_Setup.dat" over both.
TEST(SourceOrder, SetupDatFirstThenResourceThenOverlay) {
  const std::u16string dir = NewFolder();
  const Content c = MakeContent(ChunkCoding::Zlib);
  // The resource probe with a (different) payload appended: the resource is read.
  WriteAll(dir + u"Setup.exe", WriteAppendedPayload(ReadAll(BinFolder() + u"payload_probe_media.exe"), c.parts, Options(ChunkCoding::Zlib)));
  ASSERT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 0u) << ReadText(dir + u"out\\error.txt");
  EXPECT_NE(ReadText(dir + u"out\\report.txt").find("kind=1"), std::string::npos);
  // With "_Setup.dat" beside it, that is read.
  const VolumePayload v = WriteVolumePayload(c.parts, Options(ChunkCoding::Zlib), 1 << 20);
  WriteAll(dir + u"_Setup.dat", v.setupDat);
  WriteAll(dir + VolumeFileName(1), v.volumes[0]);
  ASSERT_EQ(RunProbe(dir + u"Setup.exe", dir + u"out"), 0u) << ReadText(dir + u"out\\error.txt");
  EXPECT_NE(ReadText(dir + u"out\\report.txt").find("kind=0"), std::string::npos);
  // The files match c, not the resource's fixture, which shows "_Setup.dat" was read.
  ExpectFilesRead(dir + u"out\\", c);
}

}  // namespace
}  // namespace zuvo::setup

namespace zuvo::setup {
namespace {

// Returns the rest of each line that starts with prefix; a final line without a newline is still
// taken. Example: "temp=C:\\T\nsetup=1|a|b" with prefix "setup=" gives {"1|a|b"}.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::string line = text.substr(at, nl - at);
    // rfind(prefix, 0) can only match at position 0, which makes it a starts-with test.
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    // When no newline is left, at jumps to the end and the loop stops.
    at = nl == std::string::npos ? text.size() : nl + 1;
  }
  return out;
}

// Start-up loading from the resource: the loading cue, the setup-time files
// in one fresh TEMP folder, the script pointing at them, progress to the end.
TEST(StartUpLoading, SetupFilesGoToTempAndTheScriptFollows) {
  const std::u16string dir = NewFolder();
  ::CopyFileW(ToWide(BinFolder() + u"payload_probe_media.exe").c_str(), ToWide(dir + u"Setup.exe").c_str(), FALSE);
  // The trailing "load" argument selects the probe's start-up loading path; RunProbe can only add
  // count-prompts.
  std::wstring cmd = L"\"" + ToWide(dir) + L"Setup.exe\" \"" + ToWide(dir) + L"out\" load";
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ::WaitForSingleObject(pi.hProcess, 120000);
  // Starts at 1, so a failed GetExitCodeProcess fails the assertion below.
  DWORD code = 1;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  ASSERT_EQ(code, 0u) << ReadText(dir + u"out\\error.txt");

  const std::string report = ReadText(dir + u"out\\report.txt");
  EXPECT_NE(report.find("loadingShown=1"), std::string::npos) << report;
  const std::string temp = Lines(report, "temp=").at(0);
  const auto setupFiles = Lines(report, "setup=");
  ASSERT_EQ(setupFiles.size(), 5u) << report;  // 3 resources, 1 package, 1 language file
  std::int64_t total = 0;
  std::string backgroundPath, folder;
  for (const std::string& line : setupFiles) {
    // Each line is id|oldSource|newPath; RunLoad writes installFolder, which holds the old source
    // after the rewrite, and then the new source.
    const std::size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
    const std::string id = line.substr(0, bar1), oldSource = line.substr(bar1 + 1, bar2 - bar1 - 1),
                      newPath = line.substr(bar2 + 1);
    // All in one fresh folder directly below TEMP.
    ASSERT_EQ(newPath.rfind(temp, 0), 0u) << newPath;
    const std::string here = newPath.substr(0, newPath.rfind('\\') + 1);
    if (folder.empty()) folder = here;
    EXPECT_EQ(here, folder);
    EXPECT_EQ(here.size(), temp.size() + 37);  // GUID text + "\"
    const Bytes expected = ReadAll(BinFolder() + u"payload_fixture\\" + Utf8ToUtf16(oldSource));
    EXPECT_EQ(ReadAll(dir + u"out\\setup_" + Utf8ToUtf16(id) + u".bin"), expected) << oldSource;
    // Sums the setup-time file sizes; the final progress report must show this sum as both done
    // and total.
    total += static_cast<std::int64_t>(expected.size());
    // art\bg.jpg is the fixture's background image, so the script's background setting has to name
    // its new TEMP path.
    if (oldSource == "art\\bg.jpg") backgroundPath = newPath;
  }
  EXPECT_EQ(Lines(report, "background=").at(0), backgroundPath);
  EXPECT_EQ(Lines(report, "progress=").at(0), std::to_string(total) + "/" + std::to_string(total));
}

}  // namespace
}  // namespace zuvo::setup
