// Loading on the script model: the golden script parses, and the setup-time
// files' TEMP paths replace the values that named them.
#include <gtest/gtest.h>

#include "setup/payload/payload_error.h"
#include "setup/payload/setup_files_script.h"

namespace zuvo::setup {
namespace {

// Of the six files, five are setup-time (ids 1, 3, 4, 5, 6); only id 2 is an installed file, so
// the plan holds five entries.
TCompileInfo ScriptWithSetupFiles() {
  TCompileInfo s;
  // This value differs in letter case from file 1's source, yet the test expects it rewritten, so
  // setting values are matched without regard to case.
  s.AddSetting(u"", u"背景图片", u"d:\\ART\\BG.JPG", kSettingGlobal);           // other letter case
  s.AddSetting(u"欢迎页面", u"图片", u"D:\\art\\welcome.jpg", kSettingPage);
  s.AddSetting(u"安装协议", u"协议文件", u"D:\\art\\welcome.jpg", kSettingPage);  // same file twice
  s.AddSetting(u"", u"作者网站", u"http://example.test/", kSettingGlobal);
  // Every file starts with the default install folder, so the test can see it replaced by the old
  // source for setup-time files only.
  auto file = [](std::uint32_t id, std::u16string source, std::uint8_t kind) {
    TCOMPILE_FILE_DATA f;
    f.id = id;
    f.source = std::move(source);
    f.installFolder = u"操作系统\\默认安装文件夹";
    f.kind = kind;
    f.size = 10;
    f.flags = kFileFlagInstall;
    return f;
  };
  s.Files() = {file(1, u"D:\\art\\bg.jpg", kFileKindSetupResource),
               file(2, u"D:\\bin\\game.exe", kFileKindFile),
               file(3, u"D:\\art\\welcome.jpg", kFileKindSetupResource),
               file(4, u"D:\\pkg\\vcredist.exe", kFileKindComponent),
               file(5, u"D:\\other\\BG.jpg", kFileKindSetupResource),
               file(6, u"D:\\lang\\Language.ini", kFileKindLanguage)};
  TCOMPILE_COMPONENT_DATA exact, otherCase;
  exact.name = u"运行库";
  exact.packageFile = u"D:\\pkg\\vcredist.exe";
  otherCase.name = u"运行库2";
  otherCase.packageFile = u"d:\\PKG\\vcredist.exe";
  // The differently cased component comes first, so Components()[0] is the one that must keep its
  // path.
  s.Components() = {otherCase, exact};
  return s;
}

TEST(RewriteSetupFiles, PathsSettingsAndComponentsFollowTheTempCopies) {
  TCompileInfo s = ScriptWithSetupFiles();
  const auto plan = RewriteSetupFiles(s, u"C:\\TEMP\\G\\");
  ASSERT_EQ(plan.size(), 5u);
  EXPECT_EQ(plan[0].newPath, u"C:\\TEMP\\G\\bg.jpg");
  // bg.jpg is already taken by id 1, so id 5 gets its id as a prefix.
  EXPECT_EQ(plan[3].newPath, u"C:\\TEMP\\G\\5_BG.jpg");  // collision with bg.jpg
  EXPECT_EQ(plan[4].newPath, u"C:\\TEMP\\G\\Language.ini");

  EXPECT_EQ(s.GetValue(u"", u"背景图片"), u"C:\\TEMP\\G\\bg.jpg");
  EXPECT_EQ(s.GetValue(u"欢迎页面", u"图片"), u"C:\\TEMP\\G\\welcome.jpg");
  EXPECT_EQ(s.GetValue(u"安装协议", u"协议文件"), u"C:\\TEMP\\G\\welcome.jpg");
  EXPECT_EQ(s.GetValue(u"", u"作者网站"), u"http://example.test/");
  // Component packages: exact comparison only.
  EXPECT_EQ(s.Components()[0].packageFile, u"d:\\PKG\\vcredist.exe");
  // Only the exactly matching package path moves to TEMP; the entry cased differently stays
  // unchanged.
  EXPECT_EQ(s.Components()[1].packageFile, u"C:\\TEMP\\G\\vcredist.exe");
  // Sources move to TEMP; the install-folder field keeps the old source.
  EXPECT_EQ(s.Files()[0].source, u"C:\\TEMP\\G\\bg.jpg");
  EXPECT_EQ(s.Files()[0].installFolder, u"D:\\art\\bg.jpg");
  EXPECT_EQ(s.Files()[4].installFolder, u"D:\\other\\BG.jpg");
  EXPECT_EQ(s.GetLanguageFile(), u"C:\\TEMP\\G\\Language.ini");
  // Installed files are untouched.
  EXPECT_EQ(s.Files()[1].source, u"D:\\bin\\game.exe");
  EXPECT_EQ(s.Files()[1].installFolder, u"操作系统\\默认安装文件夹");
}

TEST(RewriteSetupFiles, TraversalInASetupFileNameIsRefused) {
  TCompileInfo s = ScriptWithSetupFiles();
  // The source ends in "..", so no safe file name remains and the whole rewrite throws instead of
  // planning the other files.
  s.Files()[2].source = u"D:\\art/../../..";
  EXPECT_THROW(RewriteSetupFiles(s, u"C:\\TEMP\\G\\"), PayloadError);
}

TEST(ParseScriptBytes, DamagedScriptIsAPayloadError) {
  TCompileInfo s;
  // Four bytes cannot hold a complete script; ParseScriptBytes reports this as a PayloadError.
  const std::uint8_t shortScript[] = {6, 0, 0, 0};
  EXPECT_THROW(ParseScriptBytes(s, shortScript), PayloadError);
}

}  // namespace
}  // namespace zuvo::setup
