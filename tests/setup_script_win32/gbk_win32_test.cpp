// What the system converter does on its own, and what our wrapper adds.
#include <windows.h>

#include <gtest/gtest.h>

#include "setup/script/gbk.h"

namespace zuvo::setup {
namespace {

TEST(GbkWin32, PlainConversionWouldSubstituteSilently) {
  // Without our checks the system writes its default character and reports
  // success; the wrapper must turn this into an error.
  const wchar_t text[] = L"a\uD55Cb";  // 한 is not in code page 936
  char out[16] = {};
  const int n = WideCharToMultiByte(936, 0, text, 3, out, sizeof out, nullptr, nullptr);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), "a?b");
  EXPECT_FALSE(Gbk::Encode(u"a\uD55Cb"));
}

TEST(GbkWin32, WorksWhateverTheAnsiCodePage) {
  std::printf("ANSI code page: %u\n", GetACP());
  auto text = Gbk::Decode("\xd3\xef\xd1\xd4\xd1\xa1\xd4\xf1");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, u"语言选择");
  auto euro = Gbk::Encode(u"€");
  ASSERT_TRUE(euro);
  EXPECT_EQ(*euro, "\x80");
}

}  // namespace
}  // namespace zuvo::setup
