/*
 * Computes where a PE file's own image ends, so that any bytes after it can be treated as appended
 * data. The DOS header, the PE signature with the COFF header, and the optional header are read in
 * turn through the ByteSource. The result is the furthest end among the headers, the section
 * table, each section's raw data, the certificate table and the COFF symbol and string tables.
 * Every read and range is checked against the file size first, and any piece outside the file
 * makes the result empty.
 */
#include "setup/payload/pe_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "setup/payload/payload_format.h"

namespace zuvo::setup {

namespace {

// Little-endian 16-bit read, widened to 32 bits so it can be passed straight into 64-bit
// arithmetic.
std::uint32_t ReadU16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }

constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kSymbolSize = 18;
// Index of the certificate entry among the data directories; unlike the other entries, its first
// field is a raw file offset, so it is compared with end directly.
constexpr std::uint32_t kSecurityDirectory = 4;  // its "address" is a file offset

}  // namespace

std::optional<std::uint64_t> PeImageEnd(ByteSource& file) {
  const std::uint64_t size = file.Size();
  // Reads only when the whole range lies inside the file; otherwise it returns false and leaves
  // out untouched, so later indexing always works on a fully read buffer.
  auto read = [&](std::uint64_t offset, std::uint64_t count, std::vector<std::uint8_t>& out) {
    if (!RangeInside(offset, count, size)) return false;
    out.resize(static_cast<std::size_t>(count));
    file.ReadAt(offset, out);
    return true;
  };
  std::vector<std::uint8_t> dos, head, optional, sections;
  // The 64-byte DOS header holds the offset of the PE signature at 0x3C.
  if (!read(0, 64, dos) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
  const std::uint64_t pe = ReadU32(dos.data() + 0x3C);
  // 24 bytes: the four-byte "PE\0\0" signature followed by the 20-byte COFF header.
  if (!read(pe, 24, head) || std::memcmp(head.data(), "PE\0\0", 4) != 0) return std::nullopt;
  const std::uint8_t* coff = head.data() + 4;
  const std::uint64_t sectionCount = ReadU16(coff + 2);
  const std::uint64_t symbolTable = ReadU32(coff + 8);
  const std::uint64_t symbolCount = ReadU32(coff + 12);
  const std::uint64_t optionalSize = ReadU16(coff + 16);
  const std::uint64_t optionalAt = pe + 24;
  // At least 64 bytes, so that the SizeOfHeaders read at offset 60 stays inside the buffer.
  if (optionalSize < 64 || !read(optionalAt, optionalSize, optional)) return std::nullopt;

  std::uint64_t directories = 0, directoryCount = 0;
  // Magic 0x10B (PE32) keeps NumberOfRvaAndSizes at 92 and the directories at 96; 0x20B (PE32+)
  // keeps them at 108 and 112. A header too short for that count gives 0, which skips the
  // certificate check.
  switch (ReadU16(optional.data())) {
    case 0x10B: directoryCount = optionalSize >= 96 ? ReadU32(optional.data() + 92) : 0; directories = 96; break;
    case 0x20B: directoryCount = optionalSize >= 112 ? ReadU32(optional.data() + 108) : 0; directories = 112; break;
    default: return std::nullopt;
  }
  std::uint64_t end = ReadU32(optional.data() + 60);  // SizeOfHeaders
  if (end > size) return std::nullopt;

  const std::uint64_t tableAt = optionalAt + optionalSize;
  if (!read(tableAt, sectionCount * kSectionHeaderSize, sections)) return std::nullopt;
  // Example: a table at 0x178 with 4 sections ends at 0x178 + 160 = 0x218.
  end = std::max(end, tableAt + sectionCount * kSectionHeaderSize);
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const std::uint8_t* s = sections.data() + i * kSectionHeaderSize;
    const std::uint64_t rawSize = ReadU32(s + 16), rawAt = ReadU32(s + 20);
    // A section without raw data adds nothing, even when its pointer is set.
    if (rawSize == 0) continue;
    if (!RangeInside(rawAt, rawSize, size)) return std::nullopt;
    end = std::max(end, rawAt + rawSize);
  }

  // Used only when the header declares a fifth directory and its 8 bytes lie inside the optional
  // header that was read.
  if (directoryCount > kSecurityDirectory && directories + 8 * (kSecurityDirectory + 1) <= optionalSize) {
    const std::uint8_t* d = optional.data() + directories + 8 * kSecurityDirectory;
    const std::uint64_t at = ReadU32(d), bytes = ReadU32(d + 4);
    if (bytes != 0) {
      if (!RangeInside(at, bytes, size)) return std::nullopt;
      end = std::max(end, at + bytes);
    }
  }

  if (symbolTable != 0) {
    // Example: symbols at 0x1000 with 2 entries end at 0x1024; a string-table size word of 10
    // moves the end to 0x102E.
    std::uint64_t symbolsEnd = symbolTable + symbolCount * kSymbolSize;
    if (symbolsEnd > size) return std::nullopt;
    // The string table follows the symbols; its first word is its own size.
    std::vector<std::uint8_t> stringsSize;
    // When the 4-byte size word cannot be read, or is below 4, only the symbols count.
    if (read(symbolsEnd, 4, stringsSize) && ReadU32(stringsSize.data()) >= 4) {
      symbolsEnd += ReadU32(stringsSize.data());
      if (symbolsEnd > size) return std::nullopt;
    }
    end = std::max(end, symbolsEnd);
  }
  return end;
}

}  // namespace zuvo::setup
