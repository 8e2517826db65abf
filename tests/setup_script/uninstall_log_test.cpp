/*
 * Tests the uninstall log codec and its recorder, TCustomUnsLib. A hand-built golden file pins the
 * exact layout. That layout is a 512-byte name area of two 256-byte length-prefixed slots, then
 * eight little-endian words at 512 and a compressed-length word at 544, then a zlib stream holding
 * the record body. Encoding is checked word by word and by inflating, while decoding is checked
 * against the same file. Round trips, GBK refusals, damaged inputs and an inflation bomb cover the
 * edges. The recorder tests drive CreateDirs through a fake directory maker and SaveToFile through
 * a real temporary folder.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "setup/script/uninstall_log.h"
#include "tests/setup_script/test_bytes.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// A file record is a 4-byte length, the GBK path, one kind byte and two flag bytes, so 4+10+1+2 =
// 17. A registry record is two length-prefixed strings: 4+41+4+4 = 53, where the four Chinese
// characters take 8 of the 41 key bytes. The whole body is 17+53 = 70 bytes.
constexpr char kBodyHex[] =
    "0a 00 00 00 43 3a 5c 50 5c 61 2e 74 78 74 00 04 00"                       // C:\P\a.txt, kind 0, flags 4
    "29 00 00 00 ce d2 b5 c4 b5 e7 c4 d4 5c 48 4b 45 59 5f 4c 4f 43 41 4c 5f"   // 我的电脑\HKEY_LOCAL_MACHINE
    "4d 41 43 48 49 4e 45 5c 53 4f 46 54 57 41 52 45 5c 44 65 6d 6f"            // \SOFTWARE\Demo
    "04 00 00 00 50 61 74 68";                                                  // Path

// Reads a little-endian 32-bit word. The top byte is widened first so that shifting it by 24
// cannot reach an int's sign bit.
std::uint32_t WordAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Uses a fixed 1 MiB output buffer, so only small bodies can be checked this way. uncompress
// shrinks size to what it produced, and a failure is reported without stopping the test.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& packed) {
  std::vector<std::uint8_t> out(1 << 20);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, packed.data(), packed.size()), Z_OK);
  out.resize(size);
  return out;
}

// This is the log that GoldenLogFile encodes byte for byte. Its registry key holds Chinese text,
// so the GBK path is exercised.
UninstallLog WorkedExample() {
  UninstallLog log;
  log.productName = u"Demo";
  log.keyName = u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
  log.files.push_back({u"C:\\P\\a.txt", kUnsKindFile, 4});
  log.regValues.push_back({u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo", u"Path"});
  return log;
}

// A log assembled by hand: the body in a stored (uncompressed) zlib block,
// so the bytes do not depend on our zlib's compressor.
std::vector<std::uint8_t> GoldenLogFile() {
  // Product-name slot: one length byte and then the text, zero-filled up to 256.
  std::vector<std::uint8_t> f = test::Hex("04 44 65 6d 6f");
  f.resize(256, 0);
  // Key-name slot at 256: length 36, then the GUID, zero-filled up to 512.
  f.push_back(36);
  const std::string guid = "0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
  f.insert(f.end(), guid.begin(), guid.end());
  f.resize(512, 0);
  // Each list entry gives offset, length and count. The offsets chain (0, 17, 70) and add up to
  // the body size. 81 compressed bytes = 2 zlib header + 5 stored-block header + 70 body + 4
  // Adler-32.
  test::Append(f, test::Hex("00 00 00 00 11 00 00 00 01 00 00 00"    // files at 0, 17 bytes, 1 record
                            "11 00 00 00 35 00 00 00 01 00 00 00"    // registry at 17, 53 bytes, 1 record
                            "46 00 00 00 00 00 00 00"                // extra at 70, empty
                            "51 00 00 00"                            // 81 compressed bytes
                            "78 01 01 46 00 b9 ff"));                // zlib header, one final stored block of 70
  // A stored block carries the body unchanged.
  test::Append(f, test::Hex(kBodyHex));
  test::Append(f, test::Hex("fe dc 15 dd"));  // Adler-32 of the body
  return f;
}

// Compressor output may differ between zlib builds, so only the header is compared byte for byte.
// The compressed part is checked by inflating it.
TEST(UninstallLog, EncodesTheWorkedExample) {
  auto bytes = EncodeUninstallLog(WorkedExample());
  ASSERT_TRUE(bytes) << bytes.error().message;
  ASSERT_GT(bytes->size(), kUninstallLogHeaderSize);
  EXPECT_EQ(WordAt(*bytes, 512), 0u);
  EXPECT_EQ(WordAt(*bytes, 516), 17u);
  EXPECT_EQ(WordAt(*bytes, 520), 1u);
  EXPECT_EQ(WordAt(*bytes, 524), 17u);
  EXPECT_EQ(WordAt(*bytes, 528), 53u);
  EXPECT_EQ(WordAt(*bytes, 532), 1u);
  EXPECT_EQ(WordAt(*bytes, 536), 70u);
  EXPECT_EQ(WordAt(*bytes, 540), 0u);
  // The length word counts every byte after the header, so nothing may follow the zlib stream.
  EXPECT_EQ(WordAt(*bytes, 544), bytes->size() - kUninstallLogHeaderSize);
  const auto golden = GoldenLogFile();
  EXPECT_TRUE(std::equal(bytes->begin(), bytes->begin() + 512, golden.begin()));  // names, zero-filled
  const std::vector<std::uint8_t> packed(bytes->begin() + kUninstallLogHeaderSize, bytes->end());
  EXPECT_EQ(packed[0], 0x78);  // a zlib stream, not raw deflate
  EXPECT_EQ(Inflate(packed), test::Hex(kBodyHex));
}

// Decoding the golden file must give back the worked example. Its extra entry has length 0, so
// extra stays empty.
TEST(UninstallLog, DecodesTheHandMadeFile) {
  auto log = DecodeUninstallLog(GoldenLogFile());
  ASSERT_TRUE(log) << log.error().message;
  const auto expected = WorkedExample();
  EXPECT_EQ(log->productName, expected.productName);
  EXPECT_EQ(log->keyName, expected.keyName);
  EXPECT_EQ(log->files, expected.files);
  EXPECT_EQ(log->regValues, expected.regValues);
  EXPECT_TRUE(log->extra.empty());
}

// Covers a folder record, combined flags, an empty path with flags 0xFFFF, an empty value name and
// extra bytes. Records must come back in the order they were added.
TEST(UninstallLog, RoundTripInGbkKeepsRecordingOrder) {
  UninstallLog log;
  log.productName = u"乗り物 Demo";
  log.keyName = u"K";
  log.files = {{u"C:\\乗", kUnsKindFolder, 0},
               {u"C:\\乗\\a.exe", kUnsKindFile, 0x0001 | 0x0004 | 0x0010},
               {u"C:\\Users\\x\\Desktop\\乗.lnk", kUnsKindFile, 0},
               {u"", kUnsKindFile, 0xFFFF}};
  log.regValues = {{u"a\\HKEY_CURRENT_USER\\乗", u"@"}, {u"a\\HKEY_CURRENT_USER\\乗", u""}};
  log.extra = {1, 2, 3};
  auto bytes = EncodeUninstallLog(log);
  ASSERT_TRUE(bytes);
  auto back = DecodeUninstallLog(*bytes);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(back->productName, log.productName);
  EXPECT_EQ(back->files, log.files);
  EXPECT_EQ(back->regValues, log.regValues);
  EXPECT_EQ(back->extra, log.extra);
}

// An empty log still carries a valid zlib stream. The six list words and the two extra words are
// all zero, and the decoder accepts it.
TEST(UninstallLog, EmptyLogIsStillValid) {
  auto bytes = EncodeUninstallLog(UninstallLog{});
  ASSERT_TRUE(bytes);
  for (std::size_t at = 512; at < 544; at += 4) EXPECT_EQ(WordAt(*bytes, at), 0u) << at;
  const std::vector<std::uint8_t> packed(bytes->begin() + kUninstallLogHeaderSize, bytes->end());
  EXPECT_TRUE(Inflate(packed).empty());
  auto back = DecodeUninstallLog(*bytes);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->files.empty());
  EXPECT_TRUE(back->regValues.empty());
}

// 150 copies of 乗 are 300 GBK bytes, more than one length byte holds. Each takes 2 bytes, so the
// cut lands at 254 (127 characters). The key's leading "A" makes 1 + 127*2 = 255 exactly.
TEST(UninstallLog, LongNamesAreCutAtACharacterBoundary) {
  UninstallLog log;
  log.productName = std::u16string(150, u'乗');  // 300 bytes
  log.keyName = u"A" + std::u16string(150, u'乗');
  auto bytes = EncodeUninstallLog(log);
  ASSERT_TRUE(bytes);
  EXPECT_EQ((*bytes)[0], 254);  // 127 whole characters; 255 would split one
  EXPECT_EQ((*bytes)[256], 255);
  auto back = DecodeUninstallLog(*bytes);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(back->productName, std::u16string(127, u'乗'));
  EXPECT_EQ(back->keyName, u"A" + std::u16string(127, u'乗'));
}

// Korean text has no GBK form. AddFile reports an error naming GBK and records nothing,
// AddRegValue fails on its value name, and the encoder refuses such a log too.
TEST(UninstallLog, TextGbkCannotHoldIsAnError) {
  TCustomUnsLib lib;
  auto st = lib.AddFile(u"C:\\Users\\한국\\a.txt", 4, kUnsKindFile);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("GBK"), std::string::npos);
  EXPECT_TRUE(lib.Log().files.empty());
  EXPECT_FALSE(lib.AddRegValue(u"a\\HKEY_CURRENT_USER\\X", u"한"));
  UninstallLog log;
  log.files.push_back({u"한", 0, 0});
  EXPECT_FALSE(EncodeUninstallLog(log));
}

// Each row damages a fresh copy of the golden file, and every one must be refused with the same
// message prefix. The offset 0xFFFFFFFF plus length 17 wraps in 32 bits. A file length of 71 runs
// one byte past the 70-byte body. The extra length 1 also runs past the body's end. In the last
// row the name's first byte, 0x81, is followed by a space, which cannot be a GBK trail byte.
TEST(UninstallLog, DamagedLogsAreRefused) {
  const auto good = GoldenLogFile();
  // Writes v little-endian at offset at, matching the header's word format.
  auto put = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  struct Row {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  } rows[] = {
      {"shorter than the header", [](auto& b) { b.resize(547); }},
      {"body cut by one byte", [](auto& b) { b.pop_back(); }},
      {"trailing junk", [](auto& b) { b.push_back(0); }},
      {"body length too large", [&](auto& b) { put(b, 544, 0xFFFFFFFFu); }},
      {"adler mismatch", [](auto& b) { b.back() ^= 1; }},
      {"file list outside the body", [&](auto& b) { put(b, 516, 71); }},
      {"file list offset overflow", [&](auto& b) { put(b, 512, 0xFFFFFFFFu); }},
      {"file count too large", [&](auto& b) { put(b, 520, 0x40000000u); }},
      {"file count one more", [&](auto& b) { put(b, 520, 2); }},
      {"file count one less", [&](auto& b) { put(b, 520, 0); }},
      {"registry count too large", [&](auto& b) { put(b, 532, 2); }},
      {"extra past the end", [&](auto& b) { put(b, 540, 1); }},
      {"name not GBK", [](auto& b) { b[1] = 0x81; b[2] = 0x20; }},
  };
  // Each row starts again from the good file, so damages never add up.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto bytes = good;
    row.damage(bytes);
    auto log = DecodeUninstallLog(bytes);
    ASSERT_FALSE(log);
    EXPECT_NE(log.error().message.find("damaged uninstall log"), std::string::npos) << log.error().message;
  }
}

// Only the compressed-length word is filled in and every other header word stays zero, so the one
// thing wrong is the inflated size. The message must name the 256 MiB limit.
TEST(UninstallLog, InflationIsBounded) {
  // 257 MiB of zeros deflate to a few hundred KiB.
  z_stream zs{};
  ASSERT_EQ(deflateInit(&zs, 1), Z_OK);
  std::vector<std::uint8_t> zeros(1 << 20, 0), packed(1 << 20);
  std::vector<std::uint8_t> file(kUninstallLogHeaderSize, 0);
  for (int mib = 0; mib < 257; ++mib) {
    zs.next_in = zeros.data();
    zs.avail_in = static_cast<uInt>(zeros.size());
    // Z_FINISH on the last MiB ends the stream and writes its Adler-32 trailer.
    const int flush = mib == 256 ? Z_FINISH : Z_NO_FLUSH;
    // One deflate call may fill the 1 MiB output buffer, so calls repeat until some space is left
    // unused.
    do {
      zs.next_out = packed.data();
      zs.avail_out = static_cast<uInt>(packed.size());
      deflate(&zs, flush);
      file.insert(file.end(), packed.data(), packed.data() + (packed.size() - zs.avail_out));
    } while (zs.avail_out == 0);
  }
  deflateEnd(&zs);
  const std::uint32_t n = static_cast<std::uint32_t>(file.size() - kUninstallLogHeaderSize);
  // Stores the compressed length little-endian in the word at 544.
  for (int i = 0; i < 4; ++i) file[544 + i] = static_cast<std::uint8_t>(n >> (8 * i));
  auto log = DecodeUninstallLog(file);
  ASSERT_FALSE(log);
  EXPECT_NE(log.error().message.find("256 MiB"), std::string::npos) << log.error().message;
}

// A directory maker kept in memory. made keeps the order of creation. With failAll set, every
// MakeDirectory fails and changes nothing.
class FakeDirs : public IDirectoryMaker {
 public:
  std::set<std::u16string> existing;
  std::vector<std::u16string> made;
  bool failAll = false;
  bool DirectoryExists(const std::u16string& p) override { return existing.count(p) > 0; }
  bool MakeDirectory(const std::u16string& p) override {
    if (failAll) return false;
    existing.insert(p);
    made.push_back(p);
    return true;
  }
};

// CreateDirs must make and record only the missing levels, parents first, each as a folder with
// flags 0. Doubled and trailing backslashes are collapsed, so "C:\A\\B\" records "C:\A\B". A UNC
// share root is never created. When the maker fails, nothing is recorded.
TEST(UninstallRecorder, CreateDirsRecordsEachCreatedLevelParentsFirst) {
  struct Row {
    std::set<std::u16string> existing;
    std::u16string folder;
    std::vector<std::u16string> recorded;
  } rows[] = {
      {{u"C:\\A"}, u"C:\\A\\B", {u"C:\\A\\B"}},
      {{}, u"C:\\A\\B", {u"C:\\A", u"C:\\A\\B"}},
      {{u"C:\\A", u"C:\\A\\B"}, u"C:\\A\\B", {}},
      {{u"C:\\A"}, u"C:\\A\\\\B\\", {u"C:\\A\\B"}},
      {{}, u"C:\\乗\\B", {u"C:\\乗", u"C:\\乗\\B"}},
      {{}, u"\\\\srv\\share\\A", {u"\\\\srv\\share\\A"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.folder));
    FakeDirs fs;
    fs.existing = r.existing;
    TCustomUnsLib lib;
    ASSERT_TRUE(lib.CreateDirs(r.folder, fs));
    std::vector<std::u16string> recorded;
    for (const auto& f : lib.Log().files) {
      EXPECT_EQ(f.kind, kUnsKindFolder);
      EXPECT_EQ(f.flags, 0);
      recorded.push_back(f.path);
    }
    EXPECT_EQ(recorded, r.recorded);
    // Every recorded folder was really made by the maker, and no other folder was.
    EXPECT_EQ(fs.made, r.recorded);
  }
  FakeDirs failing;
  failing.failAll = true;
  TCustomUnsLib lib;
  EXPECT_FALSE(lib.CreateDirs(u"C:\\X", failing));
  EXPECT_TRUE(lib.Log().files.empty());
}

// SaveToFile must replace an existing file, write bytes that decode to the same log, and leave no
// ".tmp" file beside it. Saving into a folder that does not exist must fail.
TEST(UninstallRecorder, SaveToFileWritesTheWholeLogUnderItsName) {
  // The steady-clock count gives each run its own folder name.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("zuvo_unslog_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dir);
  const auto path = dir / u"卸载Demo.log";
  {
    // Old content must be gone after the save.
    std::ofstream old(path, std::ios::binary);
    old << "an older log";
  }
  TCustomUnsLib lib;
  lib.SetHeaderNames(u"Demo", u"KEY");
  ASSERT_TRUE(lib.AddFile(u"C:\\乗\\a.txt", 4, kUnsKindFile));
  ASSERT_TRUE(lib.AddRegValue(u"x\\HKEY_CURRENT_USER\\S", u"V"));
  auto st = lib.SaveToFile(path);
  ASSERT_TRUE(st) << st.error().message;
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto log = DecodeUninstallLog(bytes);
  ASSERT_TRUE(log) << log.error().message;
  EXPECT_EQ(log->productName, u"Demo");
  EXPECT_EQ(log->files, lib.Log().files);
  EXPECT_EQ(log->regValues, lib.Log().regValues);
  EXPECT_FALSE(std::filesystem::exists(dir / u"卸载Demo.log.tmp"));

  EXPECT_FALSE(lib.SaveToFile(dir / "missing folder" / "x.log"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zuvo::setup
