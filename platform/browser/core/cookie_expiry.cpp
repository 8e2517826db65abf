/*
 * Adds an "expires" attribute derived from Max-Age to a Set-Cookie value. CookieWithExpiry splits
 * the value at ';', skips the leading name=value pair, gives up as soon as it sees Expires, and
 * parses Max-Age as a signed decimal. HttpDate then formats now plus Max-Age, or the epoch for 0
 * or less, converting days to a date with CivilFromDays. Calls share no state.
 */
#include "platform/browser/core/cookie_expiry.h"

#include <cctype>
#include <cstdio>

namespace zuvo::browser {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Compares ASCII letters without case, so "Max-Age" matches "max-age".
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  // Shifts the count so that day 0 is 0000-03-01; years then start in March, which puts February
  // and its leap day at the end of each year. Eras are 400-year blocks of 146097 days, and the
  // negative branch floors the division. Example: z=0 gives era 4, doe 135080, yoe 369, doy 306
  // and mp 10, which is 1 January 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::string HttpDate(std::int64_t t) {
  // 1970-01-01 was a Thursday, so day 0 indexes "Thu"; the weekday is days mod 7, made
  // non-negative.
  static const char* const kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::int64_t days = t / 86400, rest = t % 86400;
  // Division truncates toward zero, so a negative t needs one day taken off to keep rest in
  // 0..86399. Example: t=-1 gives 1969-12-31 23:59:59, a Wednesday.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int year = 1970, month = 1, day = 1;
  CivilFromDays(days, year, month, day);
  const int weekday = static_cast<int>(((days % 7) + 7) % 7);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[weekday], day, kMonths[month - 1], year,
                static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  return text;
}

std::optional<std::string> CookieWithExpiry(std::string_view setCookie, std::int64_t now) {
  std::optional<std::int64_t> maxAge;
  std::string_view rest = setCookie;
  bool first = true;
  while (!rest.empty()) {
    const size_t semi = rest.find(';');
    const std::string_view part = Trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    // The first segment is the cookie itself and is never an attribute.
    if (first) {  // name=value
      first = false;
      continue;
    }
    const size_t eq = part.find('=');
    const std::string_view name = Trim(part.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(part.substr(eq + 1));
    // An Expires segment ends the scan whether it comes before or after Max-Age.
    if (SameName(name, "expires")) return std::nullopt;  // WinINet reads it itself
    if (SameName(name, "max-age")) {
      std::string_view digits = value;
      const bool negative = !digits.empty() && digits.front() == '-';
      if (negative) digits.remove_prefix(1);
      // A limit of 12 digits keeps n far from int64 overflow. An empty value, a lone "-" or any
      // non-digit rejects the whole cookie. A later Max-Age replaces an earlier one.
      if (digits.empty() || digits.size() > 12) return std::nullopt;
      std::int64_t n = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
      }
      maxAge = negative ? -n : n;
    }
  }
  if (!maxAge) return std::nullopt;
  // Gone at once for 0 or less: a date well in the past.
  const std::int64_t until = *maxAge > 0 ? now + *maxAge : 0;
  // Trailing ';' are removed so the result never has ";;". Example: "id=1; Max-Age=60;" with
  // now=1000 gives "id=1; Max-Age=60; expires=Thu, 01 Jan 1970 00:17:40 GMT".
  std::string out(Trim(setCookie));
  while (!out.empty() && out.back() == ';') out.pop_back();
  return out + "; expires=" + HttpDate(until);
}

}  // namespace zuvo::browser
