// TZipDLL against our real libraries: the codec decodes through its
// undecorated export and frees with the process heap; a missing library is a
// decode error; the music library's exports bind and fail quietly.
#include <windows.h>

#include <gtest/gtest.h>

#include "../setup_payload/payload_test_support.h"
#include "setup/payload/win32/payload_sources.h"
#include "setup/payload/win32/temp_files.h"
#include "setup/payload/win32/tzip_dll.h"
#include "setup/payload/win32/win32_file.h"
#include "wide.h"

namespace zuvo::setup {
namespace {

std::u16string Bin() { return FolderOf(GetSetupPath()); }

TEST(TZipDLLCodec, DecodesThroughTheUndecoratedExport) {
  HMODULE raw = ::LoadLibraryW(ToWide(Bin() + u"kelzip.dll").c_str());
  ASSERT_NE(raw, nullptr);
  EXPECT_NE(::GetProcAddress(raw, "unKelzipBuff"), nullptr);
  EXPECT_EQ(::GetProcAddress(raw, "unKelzipBuff@20"), nullptr);
  ::FreeLibrary(raw);

  TZipDLL zip;
  ASSERT_TRUE(zip.LoadCodec(Bin() + u"kelzip.dll"));
  const auto data = testing::MixedBytes(200'000, 3);
  std::vector<std::uint8_t> out;
  zip.Decode(kelzip::Encode(data), out);
  EXPECT_EQ(out, data);
  for (int i = 0; i < 200; ++i) zip.Decode(kelzip::Encode(std::span(data).first(1000)), out);  // heap stays sound
  EXPECT_EQ(out.size(), 1000u);

  auto bad = kelzip::Encode(data);
  bad[0] ^= 1;  // stated length no longer matches
  EXPECT_THROW(zip.Decode(bad, out), PayloadError);
  const std::uint8_t tooShort[] = {1, 2};
  EXPECT_THROW(zip.Decode(tooShort, out), PayloadError);

  // The DLL checks each block's checksum: no changed byte gets through.
  const auto small = kelzip::Encode(std::span(data).first(300));
  for (std::size_t at = 0; at < small.size(); ++at) {
    auto changed = small;
    changed[at] ^= 0x20;
    EXPECT_THROW(zip.Decode(changed, out), PayloadError) << "byte " << at;
  }
}

TEST(TZipDLLCodec, AMissingLibraryIsADecodeError) {
  TZipDLL zip;
  EXPECT_FALSE(zip.LoadCodec(Bin() + u"no-such-codec.dll"));
  std::vector<std::uint8_t> out;
  EXPECT_THROW(zip.Decode(kelzip::Encode(testing::MixedBytes(10, 1)), out), PayloadError);
  // A library without the export (the music library) fails the same way.
  ASSERT_TRUE(zip.LoadCodec(Bin() + u"setupmusic.dll"));
  EXPECT_THROW(zip.Decode(kelzip::Encode(testing::MixedBytes(10, 1)), out), PayloadError);
}

// A second of 8 kHz mono silence.
std::vector<std::uint8_t> SilentWav() {
  std::vector<std::uint8_t> w;
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  auto u16 = [&](std::uint16_t v) { w.push_back(std::uint8_t(v)), w.push_back(std::uint8_t(v >> 8)); };
  const std::uint32_t samples = 8000;
  tag("RIFF"), AppendU32(w, 36 + samples), tag("WAVE"), tag("fmt "), AppendU32(w, 16);
  u16(1), u16(1), AppendU32(w, 8000), AppendU32(w, 8000), u16(1), u16(8);
  tag("data"), AppendU32(w, samples);
  w.insert(w.end(), samples, 0x80);
  return w;
}

TEST(TZipDLLMusic, ExportsBindAndPlayingFailsQuietly) {
  HMODULE raw = ::LoadLibraryW(ToWide(Bin() + u"setupmusic.dll").c_str());
  ASSERT_NE(raw, nullptr);
  for (const char* name : {"StartPlay", "StopPlay", "Resume"}) EXPECT_NE(::GetProcAddress(raw, name), nullptr) << name;
  ::FreeLibrary(raw);

  const std::u16string wav = GetTempDirectory() + NewGuidText() + u".wav";
  AddTempFile(wav);
  Win32FileSink(wav).Write(SilentWav());
  {
    TZipDLL zip;
    ASSERT_TRUE(zip.LoadPlayer(Bin() + u"setupmusic.dll"));
    zip.StartPlay(wav);
    zip.Resume();
    zip.StopPlay();
    zip.StartPlay(wav);
  }  // destroying it stops the music and frees the library
  // ... but not the sound library, whose player thread may still be ending.
  EXPECT_NE(::GetModuleHandleW(L"winmm.dll"), nullptr) << "winmm was unloaded under its player thread";
  TZipDLL none;  // no library: every call is skipped
  none.StartPlay(wav);
  none.StopPlay();
  DeleteTempFiles();
  EXPECT_FALSE(FileExists(wav));
}

}  // namespace
}  // namespace zuvo::setup
