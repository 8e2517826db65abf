#pragma once
// Where a Windows executable's own image ends in its file. Anything behind it
// is appended data (Setup's payload, when there is one).
#include <cstdint>
#include <optional>

#include "setup/payload/byte_source.h"

namespace zuvo::setup {

// The furthest byte of the headers, the section table, the sections' raw
// data, the COFF symbol and string tables and the certificate table. Empty
// when the file is not a PE image or one of these pieces lies outside it.
std::optional<std::uint64_t> PeImageEnd(ByteSource& file);

}  // namespace zuvo::setup
