// A payload assembled byte by byte from the format tables (a 1 KiB stub, the
// 16 filler bytes, one zlib chunk, a stored-zlib index holding one chunk
// record and a one-setting script, the trailer), independent of our writer.
#include <gtest/gtest.h>

#include <string>

#include "payload_test_support.h"
#include "setup/payload/setup_files_script.h"
#include "setup/payload/volume_name.h"
#include "setup/payload/zlib_stream.h"

namespace zuvo::setup {
namespace {

using testing::Bytes;

void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// RFC 1950 with one stored deflate block: no compressor involved.
Bytes StoredZlib(const Bytes& data) {
  Bytes z = {0x78, 0x01, 0x01};
  const auto n = static_cast<std::uint16_t>(data.size());
  z.push_back(std::uint8_t(n));
  z.push_back(std::uint8_t(n >> 8));
  z.push_back(std::uint8_t(~n));
  z.push_back(std::uint8_t(~n >> 8));
  z.insert(z.end(), data.begin(), data.end());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const std::uint32_t adler = (b << 16) | a;
  for (int i = 3; i >= 0; --i) z.push_back(std::uint8_t(adler >> (8 * i)));
  return z;
}

const Bytes kHello = {'H', 'e', 'l', 'l', 'o', ',', ' ', 'S', 'e', 't', 'u', 'p', '!', '\r', '\n'};
// zlib.compress(kHello, 9), stored as bytes (compressors differ by version).
const Bytes kHelloZlib = {0x78, 0xda, 0xf3, 0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x08, 0x4e, 0x2d,
                          0x29, 0x2d, 0x50, 0xe4, 0xe5, 0x02, 0x00, 0x28, 0x99, 0x04, 0x8a};
const std::string kGuid = "0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";

// 836-byte header + one global setting 产品名称=Demo (25 bytes); the other
// lists are empty and point behind it.
Bytes OneSettingScript() {
  Bytes s;
  Put32(s, 6);
  Put32(s, 0);
  Put32(s, 1), Put32(s, 836), Put32(s, 25);
  for (int list = 0; list < 4; ++list) Put32(s, 0), Put32(s, 861), Put32(s, 0);
  s.resize(580, 0);
  s.push_back(36);
  s.insert(s.end(), kGuid.begin(), kGuid.end());
  s.resize(836, 0);
  Put32(s, 0);  // section ""
  Put32(s, 8);
  for (std::uint8_t c : {0xb2, 0xfa, 0xc6, 0xb7, 0xc3, 0xfb, 0xb3, 0xc6}) s.push_back(c);
  Put32(s, 4);
  for (char c : std::string("Demo")) s.push_back(std::uint8_t(c));
  s.push_back(0);  // type: global
  return s;
}

Bytes IndexImage() {
  Bytes image;
  Put32(image, 1), Put32(image, 1), Put32(image, 0), Put32(image, 1040), Put32(image, 27);
  const Bytes script = OneSettingScript();
  image.insert(image.end(), script.begin(), script.end());
  return image;
}

const std::array<std::uint32_t, 24> kWords = {6, 0, 1, 1, 0, 20, 0, 20, 861, 0, 881, 0,
                                              0, 881, 0, 0, 881, 0, 0, 1067, 892, 0, 881, 0};

Bytes GoldenPayload() {
  Bytes p(1024);
  p[0] = 'M', p[1] = 'Z';
  for (std::size_t i = 2; i < p.size(); ++i) p[i] = std::uint8_t(i * 7);
  const char filler[16] = "SETUP-PAYLOAD";
  p.insert(p.end(), filler, filler + 16);
  Put32(p, static_cast<std::uint32_t>(kHelloZlib.size()));
  p.insert(p.end(), kHelloZlib.begin(), kHelloZlib.end());
  const Bytes index = StoredZlib(IndexImage());
  EXPECT_EQ(index.size(), 892u);
  p.insert(p.end(), index.begin(), index.end());
  for (std::uint32_t w : kWords) Put32(p, w);
  return p;
}

TEST(GoldenPayload, EveryFieldAndTheFileBytes) {
  const Bytes payload = GoldenPayload();
  ASSERT_EQ(payload.size(), 2055u);
  MemorySource source(payload);
  const PayloadIndex index = PayloadIndex::Read(source, PayloadSourceKind::Executable);
  ASSERT_TRUE(index.Present());
  for (std::uint32_t i = 0; i < 24; ++i) EXPECT_EQ(index.Trailer()[i], kWords[i]) << "word " << i;
  EXPECT_EQ(index.Coding(), ChunkCoding::Zlib);
  ASSERT_EQ(index.Chunks().size(), 1u);
  EXPECT_EQ(index.Chunks()[0], (ChunkRecord{1, 1, 0, 1040, 27}));
  const Bytes script = OneSettingScript();
  EXPECT_EQ(Bytes(index.Script().begin(), index.Script().end()), script);
  EXPECT_TRUE(index.Image(PayloadImage::Codec).empty());
  EXPECT_TRUE(index.Image(PayloadImage::Uninstaller).empty());

  TCompileInfo parsed;
  ParseScriptBytes(parsed, index.Script());
  EXPECT_EQ(parsed.GetProductName(), u"Demo");
  ASSERT_TRUE(parsed.GetUninstallKeyName().has_value());
  EXPECT_EQ(*parsed.GetUninstallKeyName(), u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
  EXPECT_TRUE(parsed.Files().empty());

  testing::PayloadImageSet set;
  set.single = payload;
  EXPECT_EQ(testing::ReadBack(set, index, 1), kHello);
  EXPECT_TRUE(testing::ReadBack(set, index, 2).empty());  // no record, no data
}

// Our writer lays the same parts out the same way: identical chunk data and
// index image, and the same trailer apart from the index's packed size.
TEST(GoldenPayload, WriterMatchesTheHandLayout) {
  const Bytes golden = GoldenPayload();
  PayloadParts parts;
  parts.script = OneSettingScript();
  parts.files.push_back({1, kHello, false});
  PayloadWriterOptions options;
  options.coding = ChunkCoding::Zlib;
  options.zlibLevel = 9;
  const Bytes written = WriteAppendedPayload(std::span(golden).first(1024), parts, options);
  ASSERT_GE(written.size(), 1067u);
  EXPECT_TRUE(std::equal(golden.begin(), golden.begin() + 1067, written.begin()));
  MemorySource source(written);
  const PayloadIndex index = PayloadIndex::Read(source, PayloadSourceKind::Executable);
  EXPECT_EQ(index.IndexImage(), IndexImage());
  for (std::uint32_t i = 0; i < 24; ++i)
    if (i != kIndexSizeWord) EXPECT_EQ(index.Trailer()[i], kWords[i]) << "word " << i;
  EXPECT_EQ(written.size(), 1067u + index.Trailer()[kIndexSizeWord] + 96u);
}

// Only an executable that ends with its own image carries no payload.
TEST(GoldenPayload, ABareExecutableHasAnEmptyIndex) {
  const Bytes exe = testing::MinimalPe(0x400, 0);
  MemorySource source(exe);
  const PayloadIndex index = PayloadIndex::Read(source, PayloadSourceKind::Executable);
  EXPECT_FALSE(index.Present());
  EXPECT_TRUE(index.Chunks().empty());
  EXPECT_TRUE(index.Script().empty());
}

TEST(VolumeNames, AtLeastFourDigits) {
  EXPECT_EQ(VolumeFileName(1), u"Data\\_0001.dat");
  EXPECT_EQ(VolumeFileName(42), u"Data\\_0042.dat");
  EXPECT_EQ(VolumeFileName(9999), u"Data\\_9999.dat");
  EXPECT_EQ(VolumeFileName(10000), u"Data\\_10000.dat");
}

TEST(GuidTextFormat, UpperCaseHexInGuidFieldOrder) {
  // {0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6} as a GUID structure in memory.
  const std::array<std::uint8_t, 16> g = {0x3A, 0x4C, 0x2E, 0x0F, 0x2C, 0x1B, 0x5E, 0x4D,
                                          0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
  EXPECT_EQ(GuidText(g), u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
}

}  // namespace
}  // namespace zuvo::setup
