#pragma once
// WinINet (Wine's, and Windows' of Internet Explorer's age) reads a cookie's
// lifetime only from "expires": a cookie given "Max-Age" alone is kept for
// the session and lost when the program ends. A browser of today keeps it
// for that many seconds; the built-in browser sets such a cookie again with
// the matching "expires" so that it outlives the program as it should.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::browser {

// The Set-Cookie value with "; expires=<date>" added when it has a Max-Age
// and no Expires; nullopt otherwise (nothing to add, or a Max-Age that is no
// number). A Max-Age of 0 or less gives a date in the past (the cookie goes).
std::optional<std::string> CookieWithExpiry(std::string_view setCookie, std::int64_t nowUnixSeconds);

// An HTTP date: "Thu, 01 Jan 1970 00:00:00 GMT".
std::string HttpDate(std::int64_t unixSeconds);

}  // namespace zuvo::browser
