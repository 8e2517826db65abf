// Setup-time files in TEMP: names cannot leave the folder, and two entries
// with one name do not overwrite each other.
#include <gtest/gtest.h>

#include <set>
#include <vector>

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
      // Windows drops blanks and dots at the end of the base name.
      u"con .txt", u"nul .txt", u"lpt1 .log", u"D:\\x\\CON  .txt", u"aux..txt", u"prn. .dat", u"com\u00B9.txt",
  };
  for (const auto& path : kBad) EXPECT_THROW(SafeFileName(path), PayloadError) << std::string(path.begin(), path.end());
  EXPECT_EQ(SafeFileName(u"console.txt"), u"console.txt");
  EXPECT_EQ(SafeFileName(u"com10.txt"), u"com10.txt");
  EXPECT_EQ(SafeFileName(u"con x.txt"), u"con x.txt");
  EXPECT_EQ(SafeFileName(u"nul_.txt"), u"nul_.txt");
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

// Many entries with one id and one name: each finds its name in a few
// tries, not after retrying every name taken before it.
TEST(PlanSetupFiles, RepeatedNamesTakeLinearWork) {
  constexpr std::size_t kEntries = 4000;
  std::vector<SetupFileEntry> entries(kEntries, SetupFileEntry{7, u"D:\\a\\readme.txt", 1});
  std::uint64_t probes = 0;
  const auto plan = PlanSetupFiles(entries, u"C:\\T\\", &probes);
  ASSERT_EQ(plan.size(), kEntries);
  std::set<std::u16string> names;
  for (const auto& f : plan) names.insert(f.newPath);
  EXPECT_EQ(names.size(), kEntries);
  EXPECT_EQ(plan[2].newPath, u"C:\\T\\7_2_readme.txt");
  EXPECT_LE(probes, 3 * kEntries);
}

TEST(PlanSetupFiles, AnUnsafeEntryFailsThePlan) {
  const SetupFileEntry entries[] = {{1, u"ok.txt"}, {2, u"a/.."}};
  EXPECT_THROW(PlanSetupFiles(entries, u"C:\\T\\"), PayloadError);
}

}  // namespace
}  // namespace zuvo::setup
