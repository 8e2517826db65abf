#pragma once
// Names of the payload's volume files and of the TEMP files Setup writes.
#include <array>
#include <cstdint>
#include <string>

namespace zuvo::setup {

// "Data\_0001.dat": the number with at least four digits ("Data\_10000.dat").
std::u16string VolumeFileName(std::uint32_t volume);

// 8-4-4-4-12 upper-case hex digits, no braces, bytes in the order a GUID
// structure prints them (Data1..Data3 little-endian in memory).
std::u16string GuidText(const std::array<std::uint8_t, 16>& guid);

}  // namespace zuvo::setup
