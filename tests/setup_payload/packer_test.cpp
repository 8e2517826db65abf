// The packer: every shape and coding reads back through the reader, and the
// manifest and the installer's rules are enforced with clear messages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>

#include "setup/script/script_keys.h"
#include "tools/packer/packer.h"
#include "zuvo/utf.h"

namespace zuvo::pack {
namespace {

namespace fs = std::filesystem;
namespace k = setup::keys;

// A small product in a temporary folder.
class PackerTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, named by process id and test name, so parallel runs and other
  // tests never share files; remove_all first clears anything a crashed earlier run left behind.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zuvo_pack_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The Write calls below need these folders to exist, because an ofstream does not create
    // parent folders.
    for (const char* d : {"bin", "art", "lang", "pkg", "docs", "other"}) fs::create_directories(dir_ / d);
    // 100 000 'z' bytes plus "end" make 100 003 bytes. That is the size
    // TheScriptHoldsWhatTheManifestSays expects for file 1, and it is large enough to span several
    // 16 KiB blocks and 30 000-byte volumes.
    Write("bin/Zuvo.exe", std::string(100'000, 'z') + "end");
    Write("docs/readme.txt", "readme\r\n");
    Write("docs/license.txt", "license\r\n");
    Write("art/bg.jpg", "bg");
    Write("art/welcome.jpg", "welcome");
    // The same file name as art/bg.jpg in other letter case, kept in another folder for the "two
    // setup-time files with one name" case.
    Write("other/BG.JPG", "other bg");
    // Seven bytes; the component in the manifest takes its size from this file.
    Write("pkg/runtime.exe", "runtime");
    Write("lang/Language.ini", "[Language]\r\nEnglish=EN\r\n");
    Write("uninstall.exe", "MZ uninstaller");
    Write("kelzip.dll", "MZ codec");
    Write("stub.exe", "MZ stub");
    // A zero-length file installed under the 数据 subfolder; later tests use its [files] line as the
    // anchor after which they insert lines.
    Write("empty.bin", "");
  }
  // Runs even when a test failed, so the temporary directory keeps nothing.
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the "\r\n" endings byte for byte.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // The manifest every test starts from. Tests edit it with Replace, so each text they search for
  // must appear here as written, and only its first occurrence is changed.
  static std::string BaseManifest() {
    return R"(# test product
[product]
name = Zuvo 演示
version = 2.0
uninstall-key = 0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6
[settings]
背景图片 = art/bg.jpg
[compile]
多语言包 = 中文简体 | English
卸载程序 = 启用
卸载程序名称 = 卸载%产品名称%
卸载程序存放位置 = 操作系统\默认安装文件夹
卸载程序快捷方式存放位置 = 开始菜单\%产品名称%
[page 欢迎页面]
图片 = art/welcome.jpg
[page 安装文件夹]
自动定位默认安装路径 = HKEY_LOCAL_MACHINE\SOFTWARE\Zuvo | Path | 0 | True | 没有找到 游戏 | 1 | Zuvo.exe; Pondrix 2.exe | 1
[page 安装进程]
[page 安装结束]
启动应用程序 = 运行 Zuvo 演示 | bin/Zuvo.exe
[files]
file | bin/Zuvo.exe | 操作系统\默认安装文件夹 | startup readonly
file | empty.bin | 操作系统\默认安装文件夹\数据
file | docs/readme.txt | 操作系统\默认安装文件夹 | | 6.1
dir | 操作系统\默认安装文件夹\Games
resource | art/bg.jpg
resource | art/welcome.jpg
package | pkg/runtime.exe
language | lang/Language.ini
[registry]
我的电脑\HKEY_LOCAL_MACHINE\SOFTWARE\Zuvo | InstallDir | [安装文件夹] | text
[shortcuts]
开始菜单\Zuvo | Zuvo 演示 | bin/Zuvo.exe | -x | 游戏盒子 | | lnk
[components]
运行库 | pkg/runtime.exe | HKEY_LOCAL_MACHINE\SOFTWARE\R | Installed | after
[images]
uninstaller = uninstall.exe
codec = kelzip.dll
)";
  }

  // Parses, then packs with fixed options. A parse error is returned as it is, so callers read
  // manifest errors and pack errors through one result.
  setup::Expected<PackReport> PackText(const std::string& text, PayloadShape shape,
                                       setup::ChunkCoding coding = setup::ChunkCoding::Zlib) {
    auto manifest = ParseManifest(text, dir_);
    if (!manifest) return manifest.error();
    PackOptions o;
    o.shape = shape;
    o.coding = coding;
    o.stub = dir_ / "stub.exe";
    // Volumes writes a folder of files; the other shapes write one file.
    o.output = shape == PayloadShape::Volumes ? dir_ / "media" : dir_ / "out.bin";
    // Small volumes and blocks make the 100 003-byte executable span several of each: 100 003 / 30
    // 000 rounds up to four volumes for that file alone.
    o.volumeSize = 30'000;
    o.blockSize = 16 * 1024;
    return Pack(*manifest, o);
  }

  // Names left by an unfinished write (temporary files or folders).
  std::vector<std::string> Leftovers() const {
    // Walks the whole test folder; any name that holds ".zuvo_pack-" anywhere counts as a
    // leftover.
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (e.path().filename().string().find(".zuvo_pack-") != std::string::npos) found.push_back(e.path().string());
    return found;
  }

  fs::path dir_;
};

// The 1-based line of the first line of `text` that holds `needle`.
int LineOf(const std::string& text, const std::string& needle) {
  // Counts the newlines before the first match and adds one. A needle on the third line has two
  // newlines before it, so the result is 3.
  const std::size_t at = text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Replaces only the first occurrence. When `from` is missing, the failure is recorded and the
  // text comes back unchanged.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(PackerTest, EveryShapeAndCodingVerifies) {
  // Nine packs, three shapes by three codings, all into the same output paths, so each pass
  // overwrites the one before.
  for (PayloadShape shape : {PayloadShape::Appended, PayloadShape::Media, PayloadShape::Volumes}) {
    for (setup::ChunkCoding coding : {setup::ChunkCoding::Stored, setup::ChunkCoding::Zlib, setup::ChunkCoding::Codec}) {
      // Folds the two enum values into one number so that a failure names the pair.
      SCOPED_TRACE(static_cast<int>(shape) * 10 + static_cast<int>(coding));
      const auto report = PackText(BaseManifest(), shape, coding);
      ASSERT_TRUE(report.has_value()) << report.error().message;
      // The manifest has eight [files] entries, one of them a dir line; the report must count 7.
      EXPECT_EQ(report->filesVerified, 7u);
    }
  }
  // Stored data spans several 30 000-byte volumes.
  EXPECT_TRUE(fs::exists(dir_ / "media" / "Data" / "_0004.dat"));
  // The Volumes shape also places Setup.exe in its media folder.
  EXPECT_TRUE(fs::exists(dir_ / "media" / "Setup.exe"));
  // The Media shape writes out.rc beside out.bin. Its first line must declare the blob as an
  // RCDATA resource by its bare file name.
  std::ifstream rc(dir_ / "out.rc");
  std::string line;
  std::getline(rc, line);
  EXPECT_EQ(line, "MEDIA RCDATA \"out.bin\"");
}

TEST_F(PackerTest, TheScriptHoldsWhatTheManifestSays) {
  // Builds the script without packing, so these checks write no output.
  auto manifest = ParseManifest(BaseManifest(), dir_);
  ASSERT_TRUE(manifest.has_value()) << manifest.error().message;
  const auto built = BuildScript(*manifest);
  ASSERT_TRUE(built.has_value()) << built.error().message;
  const setup::TCompileInfo& s = *built;
  EXPECT_EQ(s.GetProductName(), u"Zuvo 演示");
  // Forward slashes in manifest paths come back as backslashes.
  EXPECT_EQ(s.GetBackgroundImage(), u"art\\bg.jpg");
  // The finish option is stored as the quoted caption, a comma, then the path; GetOptionTarget on
  // the next line takes the path back out.
  EXPECT_EQ(s.GetRunAppOption(), u"\"运行 Zuvo 演示\",bin\\Zuvo.exe");
  EXPECT_EQ(setup::TCompileInfo::GetOptionTarget(s.GetRunAppOption()), u"bin\\Zuvo.exe");
  // The '|' list is split and each name is trimmed.
  EXPECT_EQ(s.GetLanguages(), (std::vector<std::u16string>{u"中文简体", u"English"}));
  EXPECT_EQ(s.GetEnabledPages(), (std::vector<std::u16string>{u"欢迎页面", u"安装文件夹", u"安装进程", u"安装结束"}));
  // The eight pipe fields of the search line map in order: key path, value name, 0 to showMessage,
  // True to quit, the message, 1 to searchDrives, the ';' list to fileNames (the space inside
  // "Pondrix 2.exe" is kept), and 1 to ownFolderFirst.
  const setup::TCOMPILE_INSSEARCH_PARMS search = s.GetInstallSearch();
  EXPECT_EQ(search.keyPath, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo");
  EXPECT_EQ(search.valueName, u"Path");
  EXPECT_FALSE(search.showMessage);
  EXPECT_TRUE(search.quit);
  EXPECT_EQ(search.message, u"没有找到 游戏");
  EXPECT_TRUE(search.searchDrives);
  EXPECT_EQ(search.fileNames, (std::vector<std::u16string>{u"Zuvo.exe", u"Pondrix 2.exe"}));
  EXPECT_TRUE(search.ownFolderFirst);
  // Eight entries in manifest order: three files, the dir, two resources, the package and the
  // language file, with ids starting at 1.
  ASSERT_EQ(s.Files().size(), 8u);
  EXPECT_EQ(s.Files()[0].id, 1u);
  EXPECT_EQ(s.Files()[0].size, 100'003);
  // "startup readonly" adds two flags to the install flag that a file line carries.
  EXPECT_EQ(s.Files()[0].flags, setup::kFileFlagInstall | setup::kFileFlagRunAtStartup | setup::kFileFlagReadOnly);
  // Only checks that a time was stamped, not its exact value.
  EXPECT_GT(s.Files()[0].fileTime, 40000.0);
  EXPECT_EQ(s.Files()[1].size, 0);
  EXPECT_EQ(s.Files()[2].osFilter, u"6.1");
  // Entry 3 is the dir line. Its source keeps the part below the default folder with a trailing
  // backslash, and its size is kDirectorySize.
  EXPECT_EQ(s.Files()[3].kind, setup::kFileKindDirectory);
  EXPECT_EQ(s.Files()[3].size, setup::kDirectorySize);
  EXPECT_EQ(s.Files()[3].source, u"Games\\");
  // Entry 4 is the first resource line, and it carries no flags.
  EXPECT_EQ(s.Files()[4].flags, 0u);
  EXPECT_EQ(s.GetLanguageFile(), u"lang\\Language.ini");
  // 7 is the length of "runtime", the text written to pkg/runtime.exe.
  EXPECT_EQ(s.Components()[0].size, 7u);  // from the package file
  EXPECT_EQ(s.Components()[0].phase, setup::kComponentAfterFiles);
  EXPECT_EQ(s.Shortcuts()[0].target, u"bin\\Zuvo.exe");
  // The key is stored exactly as the manifest writes it.
  EXPECT_EQ(*s.GetUninstallKeyName(), u"0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6");
}

// Each broken rule is refused with a message naming it.
TEST_F(PackerTest, RulesTheInstallerReliesOn) {
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string base = BaseManifest();
  // Each case breaks one rule of the base manifest and gives words the error must contain.
  const struct {
    const char* name;
    std::string manifest;
    std::string message;
  } kCases[] = {
      {"picture in another letter case", replace(base, "背景图片 = art/bg.jpg", "背景图片 = art/BG.jpg"), "names no \"resource\" entry"},
      {"shortcut to a file not installed", replace(base, "| bin/Zuvo.exe | -x", "| bin/zuvo.exe | -x"), "names no installed file"},
      {"finish option file", replace(base, "| bin/Zuvo.exe\n[files]", "| bin/Other.exe\n[files]"), "finish option's file"},
      {"component package", replace(base, "运行库 | pkg/runtime.exe", "运行库 | pkg/Runtime.exe"), "names no \"package\" entry"},
      {"two setup-time files with one name", replace(base, "resource | art/welcome.jpg", "resource | art/welcome.jpg\nresource | other/BG.JPG"), "used twice"},
      {"text GBK cannot hold", replace(base, "name = Zuvo 演示", "name = Zuvo \xF0\x9F\x98\x80"), "GBK cannot encode"},
      {"pages without the progress page", replace(base, "[page 安装进程]\n", ""), "安装进程"},
      {"uninstaller without its image", replace(base, "uninstaller = uninstall.exe\n", ""), "uninstaller image"},
      {"uninstaller name with a separator", replace(base, "卸载程序名称 = 卸载%产品名称%", "卸载程序名称 = a\\b"), "卸载程序名称"},
      {"not a virtual folder", replace(base, "| 操作系统\\默认安装文件夹\\数据", "| C:\\Games"), "is not a virtual folder"},
      {"registry path without a root", replace(base, "我的电脑\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Zuvo", "HKLM\\SOFTWARE\\Zuvo"), "HKEY_"},
      {"bad uninstall key", replace(base, "0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6", "{0F2E4C3A}"), "uninstall-key"},
      {"languages without a language file", replace(base, "language | lang/Language.ini\n", ""), "language"},
      {"a reserved name", replace(base, "resource | art/welcome.jpg", "resource | art/CON"), "device name"},
      {"a file folder leaving its folder", replace(base, "| 操作系统\\默认安装文件夹\\数据", "| 操作系统\\默认安装文件夹\\..\\数据"),
       "holds a \"..\" piece"},
      {"an uninstaller folder leaving its folder",
       replace(base, "卸载程序存放位置 = 操作系统\\默认安装文件夹", "卸载程序存放位置 = 操作系统\\默认安装文件夹\\.."), "holds a \"..\" piece"},
      {"an install path leaving its folder", replace(base, "[page 安装进程]", "默认安装路径 = %PROGRAMFILES%\\..\\x\n[page 安装进程]"),
       "holds a \"..\" piece"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The file must exist, so that the refusal comes from its device name and not from a missing
    // source.
    if (std::string(c.name) == "a reserved name") Write("art/CON", "x");
    const auto report = PackText(c.manifest, PayloadShape::Media);
    ASSERT_FALSE(report.has_value());
    EXPECT_NE(report.error().message.find(c.message), std::string::npos) << report.error().message;
    // The packer names the manifest line and speaks for itself, not as Setup's reader.
    EXPECT_TRUE(report.error().message.starts_with("line ")) << report.error().message;
    EXPECT_EQ(report.error().message.find("damaged"), std::string::npos) << report.error().message;
  }
}

TEST_F(PackerTest, PageSettingsWithoutThePageAndTheKeepFlag) {
  const std::string text = R"([product]
name = Zuvo盒子
uninstall-key = 0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6
[settings 安装文件夹]
默认安装路径 = %PROGRAMFILES%\%产品名称%
[settings 安装结束]
启动应用程序 = 运行 Zuvo盒子 | bin/Zuvo.exe
[files]
file | bin/Zuvo.exe | 操作系统\默认安装文件夹 | keep
)";
  auto manifest = ParseManifest(text, dir_);
  ASSERT_TRUE(manifest.has_value()) << manifest.error().message;
  const auto built = BuildScript(*manifest);
  ASSERT_TRUE(built.has_value()) << built.error().message;
  // There are no [page] sections, so the script has no wizard pages; the folder page's default
  // path is still stored.
  EXPECT_FALSE(built->HasWizardPages());
  EXPECT_EQ(built->GetValue(k::kPageFolder, k::kDefaultInstallPath), u"%PROGRAMFILES%\\%产品名称%");
  EXPECT_EQ(setup::TCompileInfo::GetOptionTarget(built->GetRunAppOption()), u"bin\\Zuvo.exe");
  EXPECT_EQ(built->Files()[0].flags, setup::kFileFlagInstall | setup::kFileFlagKeep);
  // A settings section for an unknown page is refused, as an unknown [page] is.
  EXPECT_FALSE(ParseManifest("[settings 首页]\n", dir_).has_value());
}

TEST_F(PackerTest, HeadlessVariantKeepsPageSettingsAndDropsTheWindows) {
  const std::string text = R"([product]
name = Zuvo盒子
uninstall-key = 0F2E4C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6
[settings]
显示加载进度 = 是
背景图片 = art/bg.jpg
[compile]
多语言包 = 中文简体 | English
[page 欢迎页面]
公司名称 = Zuvo
[page 安装文件夹]
默认安装路径 = %PROGRAMFILES%\%产品名称%
[page 安装进程]
[page 安装结束]
[files]
file | bin/Zuvo.exe | 操作系统\默认安装文件夹
resource | art/bg.jpg
language | lang/Language.ini
)";
  // One text, built both ways. Headless drops the background, load progress, multi-language and
  // pages, yet keeps each page's values.
  for (bool headless : {false, true}) {
    auto manifest = ParseManifest(text, dir_, ManifestOptions{headless});
    ASSERT_TRUE(manifest.has_value()) << manifest.error().message;
    const auto built = BuildScript(*manifest);
    ASSERT_TRUE(built.has_value()) << built.error().message;
    EXPECT_EQ(built->HasWizardPages(), !headless);
    EXPECT_EQ(built->ShowLoadProgress(), !headless);
    EXPECT_EQ(built->GetBackgroundImage().empty(), headless);
    EXPECT_EQ(built->IsMultiLanguage(), !headless);
    EXPECT_EQ(built->GetValue(k::kPageFolder, k::kDefaultInstallPath), u"%PROGRAMFILES%\\%产品名称%");
    EXPECT_EQ(built->GetValue(k::kPageWelcome, k::kCompanyName), u"Zuvo");
  }
}

TEST_F(PackerTest, CodecCodingNeedsTheCodecLibrary) {
  std::string text = BaseManifest();
  // erase with one argument removes everything from the codec line to the end. That line is last
  // in BaseManifest, so only it goes.
  text.erase(text.find("codec = kelzip.dll"));
  const auto report = PackText(text, PayloadShape::Media, setup::ChunkCoding::Codec);
  ASSERT_FALSE(report.has_value());
  EXPECT_NE(report.error().message.find("codec library"), std::string::npos);
}

TEST_F(PackerTest, ManifestErrorsNameTheLine) {
  // Each case is a tiny manifest, so the line number in the message is easy to check by eye.
  const struct {
    std::string text;
    std::string message;
  } kCases[] = {
      {"name = x\n", "line 1: a line stands before any section"},
      {"[product]\nname\n", "line 2: expected \"key = value\""},
      {"[nonsense]\n", "line 1: unknown section"},
      {"[page 首页]\n", "line 1: unknown page"},
      {"[files]\nfile | bin/Zuvo.exe\n", "line 2: expected \"file | local path | install folder"},
      {"[files]\nfile | bin/Zuvo.exe | 操作系统 | fast\n", "line 2: unknown file flag \"fast\""},
      {"[files]\nblob | x\n", "line 2: unknown file entry"},
      {"[registry]\na | b | c | qword\n", "line 2: the registry type"},
      {"[shortcuts]\n桌面 | a | b\n", "line 2: expected \"location"},
      {"[components]\na | b | c | d | later\n", "line 2: the component phase"},
      {"[page 安装结束]\n启动应用程序 = 只有标题\n", "line 2: expected \"caption | file\""},
      {"[product]\nname = \xC3\x28\n", "line 2: the text is not UTF-8"},
  };
  for (const auto& c : kCases) {
    const auto m = ParseManifest(c.text, dir_);
    ASSERT_FALSE(m.has_value()) << c.text;
    EXPECT_NE(m.error().message.find(c.message), std::string::npos) << m.error().message;
  }
}

TEST_F(PackerTest, UnreadableSourcesNameTheirLine) {
  const std::string base = BaseManifest();
  // Each named source exists in the manifest but cannot be read: a missing file, a folder given as
  // a file, a missing uninstaller image, and a folder given as the codec.
  const struct {
    std::string manifest;
    std::string lineText;  // the manifest line that must be named
    std::string message;
  } kCases[] = {
      {Replace(base, "file | docs/readme.txt", "file | docs/gone.txt"), "docs/gone.txt", "gone.txt"},
      {Replace(base, "file | docs/readme.txt", "file | docs"), "file | docs |", "cannot read"},
      {Replace(base, "uninstaller = uninstall.exe", "uninstaller = gone.exe"), "gone.exe", "cannot read the uninstaller image"},
      {Replace(base, "codec = kelzip.dll", "codec = docs"), "codec = docs", "codec library"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lineText);
    const auto report = PackText(c.manifest, PayloadShape::Media);
    ASSERT_FALSE(report.has_value());
    // LineOf finds the first line holding lineText; each lineText occurs once in its changed
    // manifest.
    const std::string line = "line " + std::to_string(LineOf(c.manifest, c.lineText)) + ": ";
    EXPECT_TRUE(report.error().message.starts_with(line)) << report.error().message;
    EXPECT_NE(report.error().message.find(c.message), std::string::npos) << report.error().message;
  }
}

// Two installed entries that Windows would put on one path, compared without
// letter case after the virtual folders are resolved.
TEST_F(PackerTest, TwoEntriesOnOneTargetAreRefused) {
  // Two source folders let one file name come from two places.
  fs::create_directories(dir_ / "d1");
  fs::create_directories(dir_ / "d2");
  for (const char* name : {"docs/A.txt", "docs/a.txt", "d1/r.txt", "d2/r.txt", "docs/\xD0\x94.txt", "docs/\xD0\xB4.txt",
                           "docs/\xEF\xBC\xA1.txt", "docs/\xEF\xBD\x81.txt"})
    Write(name, name);
  // A concrete default install path lets the packer resolve the virtual folders into real paths
  // before comparing them. The "another prefix" case spells that path with the product name in
  // lower case.
  const std::string base = Replace(BaseManifest(), "[page 安装进程]", "默认安装路径 = %PROGRAMFILES%\\%产品名称%\n[page 安装进程]");
  // Each case inserts its two lines right after this line.
  const std::string anchor = "file | empty.bin | 操作系统\\默认安装文件夹\\数据\n";
  const struct {
    const char* name;
    std::string first, second;  // two lines added after `anchor`
  } kCases[] = {
      {"letter case of the name", "file | docs/A.txt | 操作系统\\默认安装文件夹", "file | docs/a.txt | 操作系统\\默认安装文件夹"},
      {"one name from two folders", "file | d1/r.txt | 操作系统\\默认安装文件夹\\x", "file | d2/r.txt | 操作系统\\默认安装文件夹\\x"},
      {"letter case and spelling of the folder", "file | d1/r.txt | 操作系统\\默认安装文件夹\\Data",
       "file | d2/r.txt | 操作系统\\默认安装文件夹/./DATA.\\"},
      {"a folder named by ..", "file | d1/r.txt | 操作系统\\默认安装文件夹", "file | d2/r.txt | 操作系统\\默认安装文件夹\\sub\\.."},
      {"Cyrillic letter case", "file | docs/\xD0\x94.txt | 操作系统\\默认安装文件夹", "file | docs/\xD0\xB4.txt | 操作系统\\默认安装文件夹"},
      {"full-width letters", "file | docs/\xEF\xBC\xA1.txt | 操作系统\\默认安装文件夹", "file | docs/\xEF\xBD\x81.txt | 操作系统\\默认安装文件夹"},
      {"the default folder by another prefix", "file | d1/r.txt | 操作系统\\默认安装文件夹",
       "file | d2/r.txt | 操作系统\\Program Files\\zuvo 演示"},
      {"a file where a folder is made", "file | d1/r.txt | 操作系统\\默认安装文件夹", "dir | 操作系统\\默认安装文件夹\\R.TXT\\"},
      {"a file where a folder is needed", "file | d1/r.txt | 操作系统\\默认安装文件夹", "file | d2/r.txt | 操作系统\\默认安装文件夹\\r.txt"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The second inserted line is the one refused: the message starts with its number and also
    // names the first line.
    const std::string text = Replace(base, anchor, anchor + c.first + "\n" + c.second + "\n");
    const auto report = PackText(text, PayloadShape::Media);
    ASSERT_FALSE(report.has_value()) << "accepted";
    const std::string& msg = report.error().message;
    const int first = LineOf(text, c.first), second = LineOf(text, c.second);
    EXPECT_TRUE(msg.starts_with("line " + std::to_string(second) + ": ")) << msg;
    EXPECT_NE(msg.find("line " + std::to_string(first)), std::string::npos) << msg;
  }
  // The uninstaller is installed too (卸载%产品名称%.exe into 操作系统\默认安装文件夹).
  Write("docs/卸载ZUVO 演示.EXE", "x");
  const std::string withUninstaller =
      Replace(base, anchor, anchor + "file | docs/卸载ZUVO 演示.EXE | 操作系统\\默认安装文件夹\n");
  const auto clash = PackText(withUninstaller, PayloadShape::Media);
  ASSERT_FALSE(clash.has_value());
  // The uninstaller comes from settings, so the refusal names the 卸载程序存放位置 line and points to the
  // file line as "target of line N".
  EXPECT_TRUE(clash.error().message.starts_with("line " + std::to_string(LineOf(withUninstaller, "卸载程序存放位置")) + ": "))
      << clash.error().message;
  EXPECT_NE(clash.error().message.find("target of line " + std::to_string(LineOf(withUninstaller, "docs/卸载ZUVO"))),
            std::string::npos)
      << clash.error().message;
  // Apart they pack.
  const std::string apart = Replace(base, anchor, anchor + "file | d1/r.txt | 操作系统\\默认安装文件夹\\x\nfile | d2/r.txt | 操作系统\\默认安装文件夹\\y\n");
  // Subfolders x and y give the two r.txt files distinct targets, so the same manifest packs.
  const auto report = PackText(apart, PayloadShape::Media);
  EXPECT_TRUE(report.has_value()) << report.error().message;
}

// Names and paths Windows cannot create, counted under the default install
// folder ("C:\Program Files\Zuvo 演示" here: 24 characters).
TEST_F(PackerTest, NamesAndPathsWindowsCannotHoldAreRefused) {
  // 26 'n's plus ".txt" make a 30-character name, or 31 with the backslash before it; that is the
  // 31 subtracted below.
  const std::string name30(26, 'n');
  Write("docs/" + name30 + ".txt", "x");
  const std::string base = Replace(BaseManifest(), "[page 安装进程]", "默认安装路径 = %PROGRAMFILES%\\%产品名称%\n[page 安装进程]");
  const std::string anchor = "file | empty.bin | 操作系统\\默认安装文件夹\\数据\n";
  const struct {
    const char* name;
    std::string line;
    const char* message;  // empty: accepted
  } kCases[] = {
      {"a folder name of 256", "dir | 操作系统\\默认安装文件夹\\" + std::string(256, 'f'), "longer than 255"},
      {"a folder of 248", "dir | 操作系统\\默认安装文件夹\\" + std::string(248 - 25, 'f'), "has 248 characters"},
      {"a folder of 247", "dir | 操作系统\\默认安装文件夹\\" + std::string(247 - 25, 'f'), ""},
      {"a file path of 260", "file | docs/" + name30 + ".txt | 操作系统\\默认安装文件夹\\" + std::string(260 - 25 - 31, 'f'),
       "has 260 characters"},
      {"a file path of 259", "file | docs/" + name30 + ".txt | 操作系统\\默认安装文件夹\\" + std::string(259 - 25 - 31, 'f'), ""},
      {"a file path of 260 elsewhere", "file | docs/" + name30 + ".txt | 操作系统\\Windows\\" + std::string(260 - 11 - 31, 'f'),
       "has 260 characters"},
  };
  // A case with an empty message must pack. Any other must fail with a message that starts with
  // its inserted line. For example, "a file path of 260" has 25 + 204 f's + 31 = 260 characters,
  // and "a folder of 248" has 25 + 223 = 248.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string text = Replace(base, anchor, anchor + c.line + "\n");
    const auto report = PackText(text, PayloadShape::Media);
    if (*c.message == 0) {
      EXPECT_TRUE(report.has_value()) << report.error().message;
      continue;
    }
    ASSERT_FALSE(report.has_value());
    EXPECT_TRUE(report.error().message.starts_with("line " + std::to_string(LineOf(text, c.line)) + ": ")) << report.error().message;
    EXPECT_NE(report.error().message.find(c.message), std::string::npos) << report.error().message;
  }
  // The uninstaller's name comes from a setting: its line is named.
  const std::string longName = Replace(base, "卸载程序名称 = 卸载%产品名称%", "卸载程序名称 = " + std::string(252, 'u'));
  // 252 'u's plus ".exe" give a 256-character uninstaller name, one more than 255.
  const auto report = PackText(longName, PayloadShape::Media);
  ASSERT_FALSE(report.has_value());
  EXPECT_TRUE(report.error().message.starts_with("line " + std::to_string(LineOf(longName, "卸载程序存放位置")) + ": "))
      << report.error().message;
  EXPECT_NE(report.error().message.find("has 256 characters; Windows allows 255"), std::string::npos) << report.error().message;
}

// A write that fails half way leaves neither a partial output nor temporary
// files, and an older output stays as it was.
TEST_F(PackerTest, AFailedWriteLeavesNoOutput) {
  // Missing output folder.
  {
    // The output's folder does not exist; Pack must fail without creating it.
    auto manifest = ParseManifest(BaseManifest(), dir_);
    ASSERT_TRUE(manifest.has_value());
    PackOptions o;
    o.shape = PayloadShape::Appended;
    o.stub = dir_ / "stub.exe";
    o.output = dir_ / "missing" / "Setup.exe";
    EXPECT_FALSE(Pack(*manifest, o).has_value());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
  }
  // A file size limit makes the write fail part-way (stored data is ~100 kB
  // in 16 kB blocks, so every volume is larger than the limit too).
  Write("out.bin", "old output");
  // Older outputs that a failed pack must leave as they were; media is the Volumes output folder,
  // and this is its older index.
  Write("out.rc", "old rc");
  fs::create_directories(dir_ / "media");
  Write("media/_Setup.dat", "old index");
  for (PayloadShape shape : {PayloadShape::Appended, PayloadShape::Media, PayloadShape::Volumes}) {
    SCOPED_TRACE(static_cast<int>(shape));
    // Saves the current limit so that it can be put back.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so no privilege is needed and the old value can be restored.
    small.rlim_cur = 10'000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto report = PackText(BaseManifest(), shape, setup::ChunkCoding::Stored);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_FALSE(report.has_value());
    EXPECT_NE(report.error().message.find("cannot write"), std::string::npos) << report.error().message;
    // No temporary files may remain after any failed shape.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
  // Reads a whole file as bytes; a missing file reads as empty.
  auto read = [&](const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("out.bin"), "old output");
  EXPECT_EQ(read("out.rc"), "old rc");
  EXPECT_EQ(read("media/_Setup.dat"), "old index");
  // No Data folder means the failed volume writes left nothing behind.
  EXPECT_FALSE(fs::exists(dir_ / "media" / "Data"));

  // The same packs succeed without the limit and leave nothing temporary.
  for (PayloadShape shape : {PayloadShape::Appended, PayloadShape::Media, PayloadShape::Volumes}) {
    const auto report = PackText(BaseManifest(), shape, setup::ChunkCoding::Stored);
    ASSERT_TRUE(report.has_value()) << report.error().message;
  }
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  // out.bin was replaced by the Appended and Media packs, and media/_Setup.dat by the Volumes
  // pack.
  EXPECT_NE(read("out.bin"), "old output");
  EXPECT_NE(read("media/_Setup.dat"), "old index");
  // The first volume exists once the Volumes pack succeeds.
  EXPECT_TRUE(fs::exists(dir_ / "media" / "Data" / "_0001.dat"));
}

}  // namespace
}  // namespace zuvo::pack
