/*
 * Builds volume file names and GUID text out of ASCII digits widened to UTF-16.
 */
#include "setup/payload/volume_name.h"

#include <cstdio>

namespace zuvo::setup {

std::u16string VolumeFileName(std::uint32_t volume) {
  char digits[16];
  // %04u pads to four digits and keeps any extra digits: 7 gives "0007", 10000 gives "10000".
  // Sixteen bytes hold any 32-bit value.
  std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(volume));
  std::u16string name = u"Data\\_";
  for (const char* p = digits; *p; ++p) name.push_back(static_cast<char16_t>(*p));
  name += u".dat";
  return name;
}

std::u16string GuidText(const std::array<std::uint8_t, 16>& g) {
  // Data1 (4 bytes), Data2, Data3 are stored little-endian; Data4 as bytes.
  static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string text;
  for (int i = 0; i < 16; ++i) {
    // Dashes come before output bytes 4, 6, 8 and 10, which gives the 8-4-4-4-12 grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back(u'-');
    const std::uint8_t b = g[kOrder[i]];
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 15]);
  }
  return text;
}

}  // namespace zuvo::setup
