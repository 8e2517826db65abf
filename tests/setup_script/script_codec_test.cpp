// Parsing and writing the setup script's bytes.
#include <gtest/gtest.h>

#include <functional>

#include "setup/script/compile_info.h"
#include "tests/setup_script/script_golden.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// Writes v little-endian into the four bytes starting at at, overwriting what is there; the vector
// must already be long enough.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The same content as the golden bytes, built field by field.
TCompileInfo GoldenModel() {
  // Builds, through the model's own API, the content the golden bytes hold, so that writing it can
  // be compared byte for byte with GoldenScript.
  TCompileInfo info;
  info.AddSetting(u"", u"产品名称", u"Demo", kSettingGlobal);
  info.AddSetting(u"Compile", u"卸载程序", u"启用", kSettingCompile);
  info.Files().push_back({1, u"D:\\src\\readme.txt", u"操作系统\\默认安装文件夹", u"", 7, 45000.5, kFileKindFile, kFileFlagInstall});
  info.RegValues().push_back({u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo", u"Path", u"[安装文件夹]", u"", kRegText});
  TCOMPILE_SHOTCUT_DATA link;
  link.location = u"桌面";
  link.name = u"Demo";
  link.target = u"D:\\src\\readme.txt";
  link.type = kShortcutLinkIfTarget;
  link.arguments = u"-x";
  info.Shortcuts().push_back(link);
  TCOMPILE_COMPONENT_DATA vc;
  vc.name = u"VC";
  vc.size = 0x01020304;
  vc.unusedText = u"x";
  vc.packageFile = u"D:\\p\\vc.exe";
  vc.phase = kComponentAfterFiles;
  vc.detectKeyPath = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\VC";
  vc.detectValueName = u"Ver";
  info.Components().push_back(vc);
  // SetUninstallKeyName returns false on failure, so this check makes a refused key name fail the
  // test instead of leaving it out unnoticed.
  EXPECT_TRUE(info.SetUninstallKeyName(u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6"));
  return info;
}

TEST(ScriptCodec, ParsesEveryFieldOfTheGoldenScript) {
  const auto bytes = test::GoldenScript();
  // 1174 bytes is the golden script's full length: the 836-byte header plus lists of 57, 75, 74,
  // 52 and 80 bytes.
  ASSERT_EQ(bytes.size(), 1174u);
  TCompileInfo info;
  auto st = info.Parse(bytes);
  ASSERT_TRUE(st) << st.error().message;

  EXPECT_EQ(info.Header().formatWord, 6u);
  // 893 is 836 plus the settings list's 57 bytes, matching the offset in the golden header.
  EXPECT_EQ(info.Header().lists[kFilesList].offset, 893u);
  auto key = info.GetUninstallKeyName();
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");

  ASSERT_EQ(info.Settings().size(), 2u);
  EXPECT_EQ(info.Settings()[0].section, u"");
  EXPECT_EQ(info.Settings()[0].key, u"产品名称");
  EXPECT_EQ(info.Settings()[0].value, u"Demo");
  EXPECT_EQ(info.Settings()[0].type, kSettingGlobal);
  EXPECT_EQ(info.Settings()[1].section, u"Compile");
  EXPECT_EQ(info.Settings()[1].key, u"卸载程序");
  EXPECT_EQ(info.Settings()[1].value, u"启用");
  EXPECT_EQ(info.Settings()[1].type, kSettingCompile);

  ASSERT_EQ(info.Files().size(), 1u);
  const auto& f = info.Files()[0];
  EXPECT_EQ(f.id, 1u);
  EXPECT_EQ(f.source, u"D:\\src\\readme.txt");
  EXPECT_EQ(f.installFolder, u"操作系统\\默认安装文件夹");
  EXPECT_EQ(f.osFilter, u"");
  EXPECT_EQ(f.size, 7);
  EXPECT_EQ(f.fileTime, 45000.5);
  EXPECT_EQ(f.kind, kFileKindFile);
  EXPECT_EQ(f.flags, kFileFlagInstall);

  ASSERT_EQ(info.RegValues().size(), 1u);
  const auto& r = info.RegValues()[0];
  EXPECT_EQ(r.keyPath, u"我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Demo");
  EXPECT_EQ(r.valueName, u"Path");
  EXPECT_EQ(r.data, u"[安装文件夹]");
  EXPECT_EQ(r.unused, u"");
  EXPECT_EQ(r.type, kRegText);

  ASSERT_EQ(info.Shortcuts().size(), 1u);
  const auto& s = info.Shortcuts()[0];
  EXPECT_EQ(s.location, u"桌面");
  EXPECT_EQ(s.name, u"Demo");
  EXPECT_EQ(s.target, u"D:\\src\\readme.txt");
  EXPECT_EQ(s.arguments, u"-x");
  EXPECT_EQ(s.description, u"");
  EXPECT_EQ(s.icon, u"");
  EXPECT_EQ(s.type, kShortcutLinkIfTarget);

  ASSERT_EQ(info.Components().size(), 1u);
  const auto& c = info.Components()[0];
  EXPECT_EQ(c.name, u"VC");
  EXPECT_EQ(c.unusedText, u"x");
  EXPECT_EQ(c.packageFile, u"D:\\p\\vc.exe");
  EXPECT_EQ(c.detectKeyPath, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\VC");
  EXPECT_EQ(c.detectValueName, u"Ver");
  EXPECT_EQ(c.phase, kComponentAfterFiles);
  EXPECT_EQ(c.size, 0x01020304u);
}

// The writer must reproduce the hand-assembled bytes exactly, reserved and zero-filled areas
// included.
TEST(ScriptCodec, WritesTheGoldenBytes) {
  auto written = GoldenModel().Write();
  ASSERT_TRUE(written) << written.error().message;
  EXPECT_EQ(*written, test::GoldenScript());
}

// Parsing and then writing must give back the same bytes, so the model must keep every field the
// parser reads, used or not.
TEST(ScriptCodec, ParseThenWriteKeepsTheBytes) {
  const auto bytes = test::GoldenScript();
  TCompileInfo info;
  ASSERT_TRUE(info.Parse(bytes));
  auto again = info.Write();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, bytes);
}

// Uses values the golden script lacks: setting type 0xFF, a file size of 2 to the 40th,
// kDirectorySize, a negative file time, flags 0xFFFF, the unread registry and component texts and
// nonzero header words. It checks that they survive a write, a parse and a second write.
TEST(ScriptCodec, RoundTripOfRicherContent) {
  TCompileInfo info;
  info.AddSetting(u"", u"产品名称", u"乗り物 Demo", kSettingGlobal);
  info.AddSetting(u"安装结束", u"", u"", kSettingPageEnabled);
  info.AddSetting(u"安装结束", u"启动应用程序", u"运行,\"C:\\Program Files\\乗\\x.exe\"", kSettingPage);
  info.AddSetting(u"", u"", u"", 0xFF);
  for (std::uint32_t id = 1; id <= 3; ++id)
    info.Files().push_back({id, u"C:\\乗\\f" + Utf8ToUtf16(std::to_string(id)), u"操作系统\\默认安装文件夹\\乗", u"5.1,6.1",
                            id == 2 ? kDirectorySize : std::int64_t{1} << 40, -1.25, static_cast<std::uint8_t>(id), 0xFFFF});
  info.RegValues().push_back({u"a\\HKEY_CURRENT_USER\\乗", u"@", u"ff00", u"junk", kRegBinary});
  info.Shortcuts().push_back({u"开始菜单\\乗", u"n", u"http://x/", kShortcutUrl, u"", u"d", u"i"});
  info.Components().push_back({u"c", 0xFFFFFFFF, u"", u"p", 0, u"k", u"v", u"u1", u"u2"});
  info.Header().word4 = 0x12345678;
  info.Header().reserved1[0] = 3;
  info.Header().reserved1[1] = 'a';

  auto bytes = info.Write();
  ASSERT_TRUE(bytes) << bytes.error().message;
  TCompileInfo back;
  ASSERT_TRUE(back.Parse(*bytes));
  EXPECT_EQ(back.Settings().size(), 4u);
  EXPECT_EQ(back.Settings()[2].value, info.Settings()[2].value);
  EXPECT_EQ(back.Settings()[3].type, 0xFF);
  ASSERT_EQ(back.Files().size(), 3u);
  EXPECT_EQ(back.Files()[1].size, kDirectorySize);
  EXPECT_EQ(back.Files()[2].source, u"C:\\乗\\f3");
  EXPECT_EQ(back.Files()[2].installFolder, u"操作系统\\默认安装文件夹\\乗");
  EXPECT_EQ(back.Files()[0].fileTime, -1.25);
  EXPECT_EQ(back.Files()[0].flags, 0xFFFF);
  EXPECT_EQ(back.RegValues()[0].unused, u"junk");
  EXPECT_EQ(back.Shortcuts()[0].location, u"开始菜单\\乗");
  EXPECT_EQ(back.Components()[0].size, 0xFFFFFFFFu);
  EXPECT_EQ(back.Components()[0].unused2, u"u2");
  EXPECT_EQ(back.Header().word4, 0x12345678u);
  EXPECT_EQ(back.Header().reserved1, info.Header().reserved1);
  // Writing what was parsed must repeat the first write's bytes exactly.
  auto again = back.Write();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *bytes);
}

// One text GBK cannot hold makes the whole write fail, and the message names the record and the
// field.
TEST(ScriptCodec, WritingTextGbkCannotHoldIsAnError) {
  TCompileInfo info = GoldenModel();
  info.Files()[0].source = u"C:\\한\\a.txt";
  auto bytes = info.Write();
  ASSERT_FALSE(bytes);
  EXPECT_NE(bytes.error().message.find("file record 1"), std::string::npos) << bytes.error().message;
  EXPECT_NE(bytes.error().message.find("source"), std::string::npos) << bytes.error().message;
  EXPECT_FALSE(info.SetUninstallKeyName(u"한"));
  // A 256-character name is refused as well as a non-GBK one; the golden script stores this name
  // after a single length byte.
  EXPECT_FALSE(info.SetUninstallKeyName(std::u16string(256, u'x')));
}

// Each row damages a copy of the golden script in one place and gives the part of the error
// message that must locate the damage.
TEST(ScriptCodec, DamagedScriptsAreRefusedWithAClearError) {
  struct Row {
    const char* name;
    // Offsets follow the golden header. The list table starts at byte 8, and each list takes 12
    // bytes of count, offset and size, so byte 12 is the settings offset, 20 the file count, 56
    // the component count and 60 the component offset. 893 plus 4 is the file record's source
    // length, and 1094 holds the component name's length, where 81 exceeds the 80-byte record. 844
    // is the first byte of the first setting's key.
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* expected;  // part of the message
  } rows[] = {
      {"empty", [](auto& b) { b.clear(); }, "shorter than its 836-byte header"},
      {"header cut", [](auto& b) { b.resize(835); }, "shorter than its 836-byte header"},
      {"last record cut", [](auto& b) { b.pop_back(); }, "component list, record 1 of 1"},
      {"list past the end", [](auto& b) { PutU32(b, 12, 0xFFFFFFF0u); }, "settings list starts at byte"},
      {"list offset just past the end", [](auto& b) { PutU32(b, 60, 1175); }, "past the script's end"},
      {"huge count", [](auto& b) { PutU32(b, 20, 0xFFFFFFFFu); }, "file list claims 4294967295 records"},
      {"string length 4 GiB", [](auto& b) { PutU32(b, 893 + 4, 0xFFFFFFFFu); }, "text length 4294967295 exceeds"},
      {"string runs past the end", [](auto& b) { PutU32(b, 1094, 81); }, "component list, record 1 of 1"},
      {"count reads into the next list", [](auto& b) { PutU32(b, 56, 2); }, "component list"},
      {"invalid GBK", [](auto& b) { b[844] = 0x81; b[845] = 0x20; }, "not valid GBK"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto bytes = test::GoldenScript();
    row.damage(bytes);
    TCompileInfo info;
    // A setting added before Parse must be gone afterwards, showing that a failed parse leaves the
    // model empty rather than half-filled or unchanged.
    info.AddSetting(u"", u"left", u"over", 0);
    auto st = info.Parse(bytes);
    ASSERT_FALSE(st);
    // Every refusal calls the script damaged and also carries the detail the row expects.
    EXPECT_NE(st.error().message.find("damaged setup script"), std::string::npos) << st.error().message;
    EXPECT_NE(st.error().message.find(row.expected), std::string::npos) << st.error().message;
    EXPECT_TRUE(info.Settings().empty());
    EXPECT_TRUE(info.Files().empty());
    EXPECT_TRUE(info.Components().empty());
  }
}

// A bad byte in a field the installer never reads is decoded as the system
// would (U+FFFD); the same byte in a field it acts on still refuses the script.
TEST(ScriptCodec, OnlyUnreadFieldsTolerateBadBytes) {
  // Each row places a marker in one text field and says how to read it back after parsing. A null
  // read marks a field the installer acts on, so the script must be refused.
  struct Row {
    const char* name;
    std::function<void(TCompileInfo&, const std::u16string&)> place;
    std::function<std::u16string(const TCompileInfo&)> read;  // null: the script must be refused
  } rows[] = {
      {"registry 4th text", [](auto& s, auto& m) { s.RegValues()[0].unused = m; },
       [](const auto& s) { return s.RegValues()[0].unused; }},
      {"component unread text", [](auto& s, auto& m) { s.Components()[0].unusedText = m; },
       [](const auto& s) { return s.Components()[0].unusedText; }},
      {"component 6th text", [](auto& s, auto& m) { s.Components()[0].unused1 = m; },
       [](const auto& s) { return s.Components()[0].unused1; }},
      {"component 7th text", [](auto& s, auto& m) { s.Components()[0].unused2 = m; },
       [](const auto& s) { return s.Components()[0].unused2; }},
      {"registry key path", [](auto& s, auto& m) { s.RegValues()[0].keyPath = m; }, nullptr},
      {"registry value name", [](auto& s, auto& m) { s.RegValues()[0].valueName = m; }, nullptr},
      {"registry data", [](auto& s, auto& m) { s.RegValues()[0].data = m; }, nullptr},
      {"component package", [](auto& s, auto& m) { s.Components()[0].packageFile = m; }, nullptr},
      {"component detection key", [](auto& s, auto& m) { s.Components()[0].detectKeyPath = m; }, nullptr},
      {"file source", [](auto& s, auto& m) { s.Files()[0].source = m; }, nullptr},
      {"setting value", [](auto& s, auto& m) { s.Settings()[0].value = m; }, nullptr},
  };
  const std::u16string marker = u"#MARK#x";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TCompileInfo model = GoldenModel();
    row.place(model, marker);
    auto bytes = model.Write();
    ASSERT_TRUE(bytes) << bytes.error().message;
    // The written bytes are searched as a string for the marker, which GBK stores as the same
    // ASCII bytes.
    const std::string text(bytes->begin(), bytes->end());
    const std::size_t at = text.find("#MARK#x");
    ASSERT_NE(at, std::string::npos);
    (*bytes)[at] = 0xFF;      // never a GBK byte
    (*bytes)[at + 6] = 0x81;  // a lead byte cut off by the field's end
    TCompileInfo info;
    auto st = info.Parse(*bytes);
    // The marker is 7 bytes. Byte 0 became 0xFF and byte 6, the field's last, a lead byte without
    // a trail, so a tolerant field reads back as U+FFFD, MARK#, U+FFFD.
    if (row.read) {
      ASSERT_TRUE(st) << st.error().message;
      EXPECT_EQ(row.read(info), u"\uFFFDMARK#\uFFFD");
      // The rest of the script still parses: the one file record is there.
      EXPECT_EQ(info.Files().size(), 1u);
    } else {
      ASSERT_FALSE(st);
      EXPECT_NE(st.error().message.find("not valid GBK"), std::string::npos) << st.error().message;
    }
  }
}

// A bad uninstall key name does not make Parse refuse the script; only GetUninstallKeyName reports
// it.
TEST(ScriptCodec, UninstallKeyNameThatIsNotGbkIsReported) {
  auto bytes = test::GoldenScript();
  // Byte 580 holds the name's length, set here to 1, so the name is only the lone lead byte at
  // 581.
  bytes[580] = 1;
  bytes[581] = 0x81;  // a lead byte without its trail
  TCompileInfo info;
  ASSERT_TRUE(info.Parse(bytes));
  EXPECT_FALSE(info.GetUninstallKeyName());
}

}  // namespace
}  // namespace zuvo::setup
