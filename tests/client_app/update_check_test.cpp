/*
 * Tests how an update reply is reduced to bare text and then judged against the running version.
 * It also checks decimal parsing and character counting.
 */
#include "client/core/update_check.h"

#include <gtest/gtest.h>

using namespace zuvo::client;

// The HTML wrapper and the line break disappear, a lone "<html>" loses only its angle brackets,
// and blanks and tabs are dropped anywhere.
TEST(UpdateCheck, Reduction) {
  EXPECT_EQ(ReduceReply(u"<HTML><HEAD></HEAD>\r\n<BODY>3.1|a</BODY></HTML>"), u"3.1|a");
  EXPECT_EQ(ReduceReply(u"<html>3.1</html>"), u"html3.1html");
  EXPECT_EQ(ReduceReply(u" 3.5 \t|x"), u"3.5|x");
}

// "3.0" and lower are up to date and "3.01" is newer; empty text, text that is not a number, or
// "3." gives NoVersion. The second flag is set for replies of 101 characters or more, but not for
// 100.
TEST(UpdateCheck, OutcomeTable) {
  using O = UpdateOutcome;
  const std::u16string nonNumeric101(101, u'x');
  const std::u16string long3_1 = u"3.1|" + std::u16string(120, u'y');
  struct Case { std::u16string reply; O want; };
  const Case cases[] = {
      {u"3.0", {O::UpToDate, false}},      {u"2.9|x", {O::UpToDate, false}}, {u"3.01", {O::NeedUpdate, false}},
      {u"", {O::NoVersion, false}},        {u"abc", {O::NoVersion, false}},  {nonNumeric101, {O::NoVersion, true}},
      {long3_1, {O::NeedUpdate, true}},    {u"3.", {O::NoVersion, false}},   {u"-1|", {O::UpToDate, false}},
      {std::u16string(100, u'z'), {O::NoVersion, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateUpdateReply(c.reply), c.want);
  EXPECT_EQ(EvaluateUpdateReply(ReduceReply(u" 3.5 |")), (O{O::NeedUpdate, false}));
  EXPECT_EQ(EvaluateUpdateReply(u"404NotFound", true), (O{O::NoVersion, true}));
}

// The locale half runs under Wine, where a decimal-comma locale is always
// at hand (tests/client_app_win32/update_check_locale_test.cpp).
TEST(UpdateCheck, ParseAndLength) {
  // Only a point is taken as the decimal mark. Lenstr counts characters, so two Chinese and two
  // Latin characters give 4.
  EXPECT_DOUBLE_EQ(*ParseDecimal(u"3.25"), 3.25);
  EXPECT_FALSE(ParseDecimal(u"3,25").has_value());
  EXPECT_EQ(Lenstr(u"中文ab"), 4);
}
