/*
 * Turns download figures into panel text: byte counts into a short size with a unit letter, a
 * progress fraction into a whole percentage, and the downloader's error codes into its own texts,
 * building the numbers as ASCII and widening them to UTF-16.
 */
#include "client/core/download_text.h"

#include <cmath>
#include <cstdio>

#include "components/tarnelrada/core/rada_errors.h"

namespace zuvo::client {

namespace {

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// One decimal, halves away from zero, with a trailing ".0" dropped.
std::u16string OneDecimal(double v) {
  // For 1.25 this is floor(13.0) / 10 = 1.3, printed "1.3".
  const double rounded = std::floor(v * 10.0 + 0.5) / 10.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", rounded);
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return Ascii(s);
}

}  // namespace

std::u16string FormatSize(std::int32_t n) {
  if (n < 1024) return Ascii(std::to_string(n)) + u"b";
  if (n < 0x100000) return Ascii(std::to_string(n / 1024)) + u"k";
  // Whole kilobytes come first: n = 1572864 gives 1536 / 1024.0 = 1.5, so "1.5M".
  if (n < 0x20000000) return OneDecimal((n / 1024) / 1024.0) + u"M";
  return OneDecimal((n / 1048576) / 1024.0) + u"G";
}

std::int32_t ProgressPercent(float fraction) {
  const double p = static_cast<double>(fraction) * 100.0;
  return static_cast<std::int32_t>(p < 0 ? -std::floor(-p + 0.5) : std::floor(p + 0.5));
}

std::u16string ProgressText(float fraction) { return Ascii(std::to_string(ProgressPercent(fraction))) + u"%"; }

std::u16string DownloadErrorText(std::int32_t code) { return std::u16string(tarnelrada::RadaErrorText(code)); }

}  // namespace zuvo::client
