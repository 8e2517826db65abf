#include "platform/browser/core/cookie_expiry.h"

#include <gtest/gtest.h>

namespace zuvo::browser {
namespace {

TEST(CookieExpiry, HttpDates) {
  EXPECT_EQ(HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(HttpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
  EXPECT_EQ(HttpDate(1700000000), "Tue, 14 Nov 2023 22:13:20 GMT");
  EXPECT_EQ(HttpDate(4102444799), "Thu, 31 Dec 2099 23:59:59 GMT");
}

TEST(CookieExpiry, MaxAgeBecomesAnExpiryDate) {
  const std::int64_t now = 1700000000;
  struct Case {
    const char* header;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      // The portal's remembered login: 30 days.
      {"zuvo_user=player; Path=/; Max-Age=2592000",
       "zuvo_user=player; Path=/; Max-Age=2592000; expires=Thu, 14 Dec 2023 22:13:20 GMT"},
      {"a=b; max-age=60 ", "a=b; max-age=60; expires=Tue, 14 Nov 2023 22:14:20 GMT"},
      {"a=b; Max-Age=0", "a=b; Max-Age=0; expires=Thu, 01 Jan 1970 00:00:00 GMT"},
      {"a=b; Max-Age=-5;", "a=b; Max-Age=-5; expires=Thu, 01 Jan 1970 00:00:00 GMT"},
      // Nothing to add: a session cookie, or one WinINet dates itself.
      {"zuvo_user=player; Path=/", std::nullopt},
      {"a=b; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Max-Age=10", std::nullopt},
      {"a=b; Max-Age=soon", std::nullopt},
      {"a=b; Max-Age=", std::nullopt},
      // A value that merely looks like the attribute is the cookie's own.
      {"max-age=3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CookieWithExpiry(c.header, now), c.expected) << c.header;
}

}  // namespace
}  // namespace zuvo::browser
