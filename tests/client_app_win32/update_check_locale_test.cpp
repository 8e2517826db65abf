// The update check reads the version with "." whatever the user's locale:
// under a locale whose decimal separator is "," the C runtime would read
// "3.01" as 3 and tell a user with an old client that it is up to date.
#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "client/core/update_check.h"

using namespace zuvo::client;

TEST(UpdateCheckLocale, VersionIsReadTheSameUnderADecimalCommaLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "German_Germany.1252"), nullptr);
  // The locale really is in force: the runtime now reads a decimal comma.
  ASSERT_DOUBLE_EQ(std::atof("3,25"), 3.25);
  ASSERT_DOUBLE_EQ(std::atof("3.25"), 3.0);

  EXPECT_DOUBLE_EQ(ParseDecimal(u"3.25").value_or(-1), 3.25);
  EXPECT_FALSE(ParseDecimal(u"3,25").has_value());
  using O = UpdateOutcome;
  EXPECT_EQ(EvaluateUpdateReply(u"3.01|x"), (O{O::NeedUpdate, false}));
  EXPECT_EQ(EvaluateUpdateReply(u"2.9"), (O{O::UpToDate, false}));
  std::setlocale(LC_NUMERIC, saved.c_str());
}
