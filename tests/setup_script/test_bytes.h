/*
 * Turns hex fixture text into bytes and offers two small byte-vector helpers for the setup-script
 * tests.
 */
#pragma once
// Helpers for byte fixtures written as hex text ("06 00 | 00 00 ...").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::setup::test {

// Any character that is not a hex digit is skipped, so blanks and line breaks are free. Two digits
// make one byte, high nibble first: "4d" gives 4*16+13 = 77. A trailing odd digit is dropped.
inline std::vector<std::uint8_t> Hex(std::string_view text) {
  std::vector<std::uint8_t> out;
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

inline std::string AsString(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

}  // namespace zuvo::setup::test
