/*
 * Tests the helpers that turn script folder texts into real paths, and the builders of the command
 * lines run during an install. The ExpandPath table uses a fixed fake environment and the default
 * folder "D:\Zuvo盒子". Each row shows which prefix becomes the default folder, which becomes an
 * environment variable's value, and which passes through unchanged. JoinPath, IsAbsoluteTarget,
 * NormalizeInstallFolder and IsSafeItemName are checked by direct expectations. The command tests
 * show every path wrapped in double quotes.
 */
#include <gtest/gtest.h>

#include <map>

#include "setup/install/command_lines.h"
#include "setup/install/install_paths.h"
#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// The lambda captures the map by value, so the lookup stays valid after the argument is gone. A
// name that is not in the map gives an empty string, which is what an unset variable gives the
// code under test.
EnvLookup FakeEnv(std::map<std::u16string, std::u16string> values) {
  return [values](std::u16string_view name) {
    const auto it = values.find(std::u16string(name));
    return it == values.end() ? std::u16string() : it->second;
  };
}

TEST(InstallPaths, ExpandPathTable) {
  const EnvLookup env = FakeEnv({{u"PROGRAMFILES", u"C:\\Program Files"},
                                 {u"WINDIR", u"C:\\windows"},
                                 {u"APPDATA", u"C:\\users\\u\\AppData\\Roaming"},
                                 {u"ALLUSERSPROFILE", u"C:\\ProgramData"},
                                 {u"TEMP", u"C:\\temp"},
                                 {u"USERPROFILE", u"C:\\users\\u"},
                                 {u"SYSTEMDRIVE", u"C:"}});
  // Each row pairs a script folder text with the path ExpandPath must give. "Program Files" in any
  // letter case and the Documents and Settings forms map onto variables from env. After a bare
  // "指定安装位置\" prefix the rest is kept as written, so "D:\Games" stays absolute and "Games" stays
  // relative.
  struct Row {
    std::u16string in, out;
  } rows[] = {
      {u"操作系统\\默认安装文件夹\\Skin", u"D:\\Zuvo盒子\\Skin"},
      {u"操作系统\\默认安装文件夹", u"D:\\Zuvo盒子"},
      {u"操作系统\\program files\\X", u"C:\\Program Files\\X"},
      {u"操作系统\\Program Files", u"C:\\Program Files"},
      {u"操作系统\\WINDOWS\\System32", u"C:\\windows\\System32"},
      {u"指定安装位置\\D:\\Games", u"D:\\Games"},
      {u"指定安装位置\\Games", u"Games"},  // relative: refused later
      {u"操作系统\\Documents and Settings\\登录用户\\Local Settings\\Application Data\\Z", u"C:\\users\\u\\AppData\\Roaming\\Z"},
      {u"操作系统\\Documents and Settings\\All Users\\Z", u"C:\\ProgramData\\Z"},
      {u"操作系统\\Documents and Settings\\登录用户\\Local Settings\\Temp", u"C:\\temp"},
      {u"操作系统\\Documents and Settings\\登录用户\\桌面", u"C:\\users\\u\\桌面"},
      {u"操作系统\\foo", u"C:\\foo"},
      {u"C:\\x", u"C:\\x"},
  };
  for (const auto& r : rows) {
    // The trace names the input row in UTF-8, so a failing expectation shows which text it came
    // from.
    SCOPED_TRACE(Utf16ToUtf8(r.in));
    // The default-folder argument replaces the "默认安装文件夹" piece and keeps what follows, e.g.
    // "...\默认安装文件夹\Skin" gives "D:\Zuvo盒子\Skin".
    EXPECT_EQ(ExpandPath(r.in, u"D:\\Zuvo盒子", env), r.out);
  }
  // An empty variable leaves a relative path, which the plan refuses.
  EXPECT_EQ(ExpandPath(u"操作系统\\Program Files\\X", u"", FakeEnv({})), u"\\X");
}

TEST(InstallPaths, JoinAndChecks) {
  // JoinPath leaves exactly one "\" between its parts. An empty right part gives the left part
  // without its trailing "\", so "C:\a\" plus "" gives "C:\a".
  EXPECT_EQ(JoinPath(u"C:\\a\\", u""), u"C:\\a");
  EXPECT_EQ(JoinPath(u"C:\\a\\", u"\\b"), u"C:\\a\\b");
  EXPECT_EQ(JoinPath(u"C:\\a", u"b"), u"C:\\a\\b");
  // A drive root keeps a single separator: "C:\" plus "\Skin" gives "C:\Skin", not "C:\\Skin".
  EXPECT_EQ(JoinPath(u"C:\\", u"\\Skin"), u"C:\\Skin");

  // A path counts as absolute if it is a drive letter followed by "\" or a UNC path with a
  // non-empty server and share. "C:" and "C:x" are drive-relative, "\Games" is root-relative, and
  // "\\srv\" has no share.
  struct Row {
    std::u16string path;
    bool absolute;
  } rows[] = {{u"C:\\", true},          {u"c:\\x", true},           {u"C:", false},          {u"C:x", false},
              {u"Games", false},        {u"\\Games", false},        {u"\\\\srv\\share", true}, {u"\\\\srv\\share\\a", true},
              {u"\\\\srv", false},      {u"\\\\\\share", false},    {u"\\\\srv\\", false},    {u"", false}};
  for (const auto& r : rows) EXPECT_EQ(IsAbsoluteTarget(r.path), r.absolute) << Utf16ToUtf8(r.path);

  // One trailing separator is stripped, except that "C:\" keeps it so it still names the root; a
  // UNC share root does lose it.
  EXPECT_EQ(NormalizeInstallFolder(u"C:\\Zuvo\\"), u"C:\\Zuvo");
  EXPECT_EQ(NormalizeInstallFolder(u"C:\\"), u"C:\\");
  EXPECT_EQ(NormalizeInstallFolder(u"\\\\srv\\share\\"), u"\\\\srv\\share");

  // These names are refused: empty, any separator or drive colon, "..", a name ending in a dot or
  // blank, wildcards and quotes. "a..b" is refused as well, while a single dot or blank inside a
  // name, as in "a.b c", is allowed.
  for (const char16_t* bad : {u"", u"a\\b", u"a/b", u"c:d", u"..", u"a..b", u"x.", u"x ", u"a*", u"a\"b"})
    EXPECT_FALSE(IsSafeItemName(bad)) << Utf16ToUtf8(bad);
  for (const char16_t* good : {u"Zuvo盒子", u"卸载Zuvo盒子", u"a.b c"}) EXPECT_TRUE(IsSafeItemName(good));
}

// RegisterServerCommand adds /u only when unregistering. SelfRegistrationCommand quotes the
// program and appends -Install or -unInstall. An upper-case ".MSI" still runs through msiexec /i,
// and any other component runs directly as a quoted program.
TEST(InstallPaths, CommandLinesQuoteEveryPath) {
  const std::u16string p = u"C:\\Program Files\\Zuvo盒子\\TarnelRada.ocx";
  EXPECT_EQ(RegisterServerCommand(p, true), u"regsvr32.exe /s \"" + p + u"\"");
  EXPECT_EQ(RegisterServerCommand(p, false), u"regsvr32.exe /s /u \"" + p + u"\"");
  EXPECT_EQ(SelfRegistrationCommand(u"C:\\a b\\m.exe", true), u"\"C:\\a b\\m.exe\" -Install");
  EXPECT_EQ(SelfRegistrationCommand(u"C:\\a b\\m.exe", false), u"\"C:\\a b\\m.exe\" -unInstall");
  EXPECT_EQ(ImportRegFileCommand(u"C:\\a b\\x.reg"), u"regedit.exe /s \"C:\\a b\\x.reg\"");
  EXPECT_EQ(ComponentCommand(u"C:\\T mp\\r.MSI"), u"msiexec.exe /i \"C:\\T mp\\r.MSI\"");
  EXPECT_EQ(ComponentCommand(u"C:\\T mp\\r.exe"), u"\"C:\\T mp\\r.exe\"");
}

}  // namespace
}  // namespace zuvo::setup
