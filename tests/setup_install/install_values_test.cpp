/*
 * Tests the helpers that turn script registry records and texts into concrete values: hex parsing,
 * registry record encoding, placeholder expansion, byte-size formatting and text splitting. Env
 * supplies only SYSTEMROOT, which the "[Windwos]" placeholder reads, so each table row can be
 * traced by hand from its input.
 */
#include <gtest/gtest.h>

#include "setup/install/install_values.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Every name except SYSTEMROOT gives empty text.
std::u16string Env(std::u16string_view name) { return name == u"SYSTEMROOT" ? u"C:\\windows" : u""; }

TEST(InstallValues, HexTexts) {
  // Digits are read left to right, and a bad character counts as a 0 digit, so "1g" is 1*16 + 0 =
  // 16.
  EXPECT_EQ(HexToInt64(u"1A"), 26);
  EXPECT_EQ(HexToInt64(u"1g"), 16);  // a non-hex character counts as 0
  // Nine digits overflow 32 bits, but the int64 result keeps its low 32 bits all ones.
  EXPECT_EQ(static_cast<std::uint32_t>(HexToInt64(u"1FFFFFFFF")), 0xFFFFFFFFu);
  // With an odd number of digits the last one fills a high nibble: "ABC" gives 0xAB and 0xC0.
  EXPECT_EQ(HexToBytes(u"ABC"), (std::vector<std::uint8_t>{0xAB, 0xC0}));
  EXPECT_EQ(HexToBytes(u""), std::vector<std::uint8_t>{});
}

// The first piece of a key path is dropped and the second names the root. With text data, a value
// name of "@" becomes the default value: an empty name with the flag set. A text record with empty
// name and data writes the key only.
TEST(InstallValues, RegistryRecordTable) {
  struct Row {
    TCOMPILE_REG_DATA record;
    RegistryWrite expected;
  } rows[] = {
      {{u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u"InstallDir", u"[安装文件夹]", u"", kRegText},
       {RegistryRoot::kLocalMachine, u"SOFTWARE\\Zuvo", u"InstallDir", false, RegWriteKind::kText, u"D:\\Z"}},
      // Only the first placeholder found, first occurrence only, any case.
      {{u"x\\HKEY_CURRENT_USER\\S", u"v", u"[windwos]\\a;[安装文件夹];[安装文件夹]", u"", kRegText},
       {RegistryRoot::kCurrentUser, u"S", u"v", false, RegWriteKind::kText, u"[windwos]\\a;D:\\Z;[安装文件夹]"}},
      {{u"x\\HKEY_CURRENT_USER\\S", u"v", u"[Windwos]\\a;[Windwos]", u"", kRegText},
       {RegistryRoot::kCurrentUser, u"S", u"v", false, RegWriteKind::kText, u"C:\\windows\\a;[Windwos]"}},
      {{u"x\\HKEY_CURRENT_USER\\S", u"@", u"d", u"", kRegText},
       {RegistryRoot::kCurrentUser, u"S", u"", true, RegWriteKind::kText, u"d"}},
      {{u"x\\HKEY_CURRENT_USER\\S", u"@", u"1A", u"", kRegDword},  // "@" is a plain name outside text
       {RegistryRoot::kCurrentUser, u"S", u"@", false, RegWriteKind::kDword, u"", 26}},
      {{u"x\\HKEY_USERS\\S", u"b", u"ABC", u"", kRegBinary},
       {RegistryRoot::kUsers, u"S", u"b", false, RegWriteKind::kBinary, u"", 0, {0xAB, 0xC0}}},
      {{u"x\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", u"", u"", u"", kRegText},
       {RegistryRoot::kLocalMachine, u"SOFTWARE\\Zuvo", u"", false, RegWriteKind::kKeyOnly}},
      {{u"\\HKEY_LOCAL_MACHINE\\SOFTWARE\\X", u"v", u"1", u"", kRegDword},  // leading "\": root kept
       {RegistryRoot::kLocalMachine, u"SOFTWARE\\X", u"v", false, RegWriteKind::kDword, u"", 1}},
      {{u"x\\Software\\Y", u"v", u"t", u"", kRegText},  // no root named: HKCU, piece dropped
       {RegistryRoot::kCurrentUser, u"Y", u"v", false, RegWriteKind::kText, u"t"}},
  };
  // The trace names each record by key path and value name.
  for (const auto& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.record.keyPath + u"|" + r.record.valueName));
    EXPECT_EQ(EncodeRegistryRecord(r.record, u"D:\\Z", Env), r.expected);
  }
}

// An install folder at a drive root ends in "\": a value that goes on with a
// "\" gets one separator, not two; the folder alone keeps its root form.
TEST(InstallValues, PlaceholderAtADriveRootTable) {
  // Here SYSTEMROOT is a drive root too, so the "[Windwos]" row shows that joining also yields one
  // separator.
  const auto env = [](std::u16string_view name) { return name == u"SYSTEMROOT" ? u"C:\\" : u""; };
  struct Row {
    std::u16string folder, data, expected;
  } rows[] = {
      {u"D:\\", u"\"[安装文件夹]\\Zuvo.exe\"", u"\"D:\\Zuvo.exe\""},
      {u"D:\\", u"[安装文件夹]", u"D:\\"},
      {u"D:\\", u"[安装文件夹]Zuvo.exe", u"D:\\Zuvo.exe"},
      {u"D:\\", u"[安装文件夹]\\\\x", u"D:\\\\x"},  // only the one separator the join adds is dropped
      {u"D:\\Z", u"[安装文件夹]\\Zuvo.exe", u"D:\\Z\\Zuvo.exe"},
      {u"\\\\srv\\share\\", u"[安装文件夹]\\a", u"\\\\srv\\share\\a"},
      {u"D:\\", u"[Windwos]\\system32", u"C:\\system32"},
  };
  // ExpandValue takes the folder as given, so each row sets its own.
  for (const auto& r : rows) {
    SCOPED_TRACE(Utf16ToUtf8(r.folder + u" | " + r.data));
    EXPECT_EQ(ExpandValue(r.data, r.folder, env), r.expected);
  }
}

// A unit is used only above its threshold, with two decimals. Exactly 1024 stays "1024.00Byte"
// while 1025 gives "1.00KB". 1535 / 1024 is about 1.499, which shows as "1.50KB".
TEST(InstallValues, FormatByteSizeTable) {
  struct Row {
    std::int64_t bytes;
    std::u16string text;
  } rows[] = {{0, u"0.00Byte"},          {1024, u"1024.00Byte"},     {1025, u"1.00KB"},
              {1535, u"1.50KB"},         {1048576, u"1024.00KB"},    {1048577, u"1.00MB"},
              {1073741825, u"1.00GB"},   {5368709120, u"5.00GB"}};
  for (const auto& r : rows) EXPECT_EQ(FormatByteSize(r.bytes), r.text) << r.bytes;
}

// Empty pieces are dropped, so "a|b||c|" gives three. The delimiter may be several characters and
// matches in any letter case, as "AND" and "and" show. Empty text gives no pieces, and a text
// without the delimiter comes back whole.
TEST(InstallValues, SplitTextTable) {
  struct Row {
    std::u16string text, delimiter;
    std::vector<std::u16string> pieces;
  } rows[] = {
      {u"a|b||c|", u"|", {u"a", u"b", u"c"}},
      {u"oneANDtwoandthree", u"and", {u"one", u"two", u"three"}},
      {u"", u",", {}},
      {u"盒子,盒子", u",", {u"盒子", u"盒子"}},
      {u"abc", u"x", {u"abc"}},
  };
  // A failure prints the input text in UTF-8.
  for (const auto& r : rows) EXPECT_EQ(SplitText(r.text, r.delimiter), r.pieces) << Utf16ToUtf8(r.text);
}

}  // namespace
}  // namespace zuvo::setup
