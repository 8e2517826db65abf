// Setup-time files in TEMP: names cannot leave the folder, and two entries
// with one name do not overwrite each other.
#include <gtest/gtest.h>

#include "setup/payload/payload_error.h"
#include "setup/payload/setup_file_plan.h"

namespace zuvo::setup {
namespace {

TEST(SafeFileName, TakesThePartAfterTheLastSeparator) {
  const struct {
    std::u16string path, name;
  } kCases[] = {
      {u"D:\\src\\readme.txt", u"readme.txt"},
      {u"skin/bg.jpg", u"bg.jpg"},
      {u"a/../../x.dll", u"x.dll"},
      {u"C:evil.dll", u"evil.dll"},
      {u"..\\..\\Windows\\win.ini", u"win.ini"},
      {u"D:\\图片\\乗欢迎.jpg", u"乗欢迎.jpg"},
      {u"plain.txt", u"plain.txt"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SafeFileName(c.path), c.name);
}

TEST(SafeFileName, RefusesNamesThatCouldEscapeOrOpenADevice) {
  const std::u16string kBad[] = {
      u"", u"D:\\src\\", u"a/..", u"..", u".", u"x/.", u"a\\b:", u"name?.txt", u"na*me", u"a<b", u"a>b",
      u"a|b", u"a\"b", u"tab\there", u"trailing.", u"trailing ", u"CON", u"nul.txt", u"src\\Com1.dll",
      u"LPT9", u"conout$",
  };
  for (const auto& path : kBad) EXPECT_THROW(SafeFileName(path), PayloadError) << std::string(path.begin(), path.end());
  EXPECT_EQ(SafeFileName(u"console.txt"), u"console.txt");
  EXPECT_EQ(SafeFileName(u"com10.txt"), u"com10.txt");
}

TEST(PlanSetupFiles, NewPathsStayInTheFolderAndNeverCollide) {
  const SetupFileEntry entries[] = {
      {3, u"D:\\a\\readme.txt"},
      {5, u"D:\\b\\README.TXT"},   // same name, other letter case
      {6, u"D:\\c/readme.txt"},
      {7, u"D:\\d\\5_readme.txt"},  // the name a collision would choose
      {9, u"pic.jpg"},
  };
  const auto plan = PlanSetupFiles(entries, u"C:\\T\\G\\");
  ASSERT_EQ(plan.size(), 5u);
  EXPECT_EQ(plan[0].newPath, u"C:\\T\\G\\readme.txt");
  EXPECT_EQ(plan[1].newPath, u"C:\\T\\G\\5_README.TXT");
  EXPECT_EQ(plan[2].newPath, u"C:\\T\\G\\6_readme.txt");
  EXPECT_EQ(plan[3].newPath, u"C:\\T\\G\\7_5_readme.txt");
  EXPECT_EQ(plan[4].newPath, u"C:\\T\\G\\pic.jpg");
  EXPECT_EQ(plan[1].oldSource, u"D:\\b\\README.TXT");
  EXPECT_EQ(plan[1].id, 5u);
}

TEST(PlanSetupFiles, AnUnsafeEntryFailsThePlan) {
  const SetupFileEntry entries[] = {{1, u"ok.txt"}, {2, u"a/.."}};
  EXPECT_THROW(PlanSetupFiles(entries, u"C:\\T\\"), PayloadError);
}

}  // namespace
}  // namespace zuvo::setup
