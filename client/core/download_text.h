#pragma once
// Texts of the download panel: sizes, the progress value and its text, and
// the downloader's error codes.
#include <cstdint>
#include <string>

namespace zuvo::client {

// Below 1024 "<n>b"; then whole "k"; from 0x100000 "M" with one decimal;
// from 0x20000000 (512 MB, shown as 0.5G) "G" with one decimal; a ".0" is
// dropped.
std::u16string FormatSize(std::int32_t n);

// The fraction (0..1) as a whole percentage, halves away from zero:
// 0.375 gives 38 and "38%".
std::int32_t ProgressPercent(float fraction);
std::u16string ProgressText(float fraction);

// The downloader's text for its error code (other codes: empty).
std::u16string DownloadErrorText(std::int32_t code);

}  // namespace zuvo::client
