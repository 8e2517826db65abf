/*
 * Checks GameUrlFromCommandLine. The program part, quoted or not, is skipped together with the
 * spaces and tabs after it. All the rest is the address, kept as written, including inner quotes
 * and trailing spaces. A rest that is one fully quoted string loses its outer quotes, and an
 * unclosed program quote gives an empty address.
 */
#include "player/core/command_line.h"

#include <gtest/gtest.h>

namespace zuvo::player {
namespace {

struct Case {
  std::u16string line;
  std::u16string url;
};

TEST(CommandLine, TheRestAfterTheProgramIsOneAddress) {
  const Case cases[] = {
      {u"\"C:\\Zuvo 游戏\\Pondrix.exe\" http://a/b?x=1&y=2", u"http://a/b?x=1&y=2"},
      {u"C:\\Zuvo\\Pondrix.exe http://a/b?x=1&y=2", u"http://a/b?x=1&y=2"},
      {u"\"C:\\Zuvo 游戏\\Pondrix.exe\"", u""},
      {u"Pondrix.exe", u""},
      {u"\"p\"   \t ", u""},
      {u"p  ", u""},
      {u"\"p\" http://a/b c  ", u"http://a/b c  "},
      {u"\"p\" \"http://a/b c\"", u"http://a/b c"},
      {u"\"p\" http://a/\"b\"", u"http://a/\"b\""},
      {u"\"p\" \"a\" \"b\"", u"\"a\" \"b\""},
      {u"\"p\" http://127.0.0.1/游戏/拼图.html?名=值", u"http://127.0.0.1/游戏/拼图.html?名=值"},
      {u"\"p\"\thttp://x/y", u"http://x/y"},
      {u"p\thttp://x/y", u"http://x/y"},
      {u"\"p\"http://x", u"http://x"},
      {u"", u""},
      {u"\"unclosed http://x", u""},
  };
  // Each unit is narrowed to one char only to label a failing case.
  for (const auto& c : cases) EXPECT_EQ(GameUrlFromCommandLine(c.line), c.url) << std::string(c.line.begin(), c.line.end());
}

}  // namespace
}  // namespace zuvo::player
