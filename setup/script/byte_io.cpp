/*
 * ByteReader keeps a position into a borrowed span, and every read goes through Bytes. Bytes
 * checks the count against what is left before advancing, so a refused read leaves the position
 * where it was. Its error names the input and the offset. Numbers are little-endian whatever the
 * host, and a string is a u32 byte length followed by bytes decoded from GBK. ByteWriter appends
 * the same layout, and PatchU32 overwrites four bytes already written.
 */
#include "setup/script/byte_io.h"

#include <cstring>

#include "setup/script/gbk.h"

namespace zuvo::setup {

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::string what) : bytes_(bytes), what_(std::move(what)) {}

FormatError ByteReader::Error(std::string_view detail) const {
  // The message reads, for example, "damaged setup script: ... (at byte 12 of 40)".
  return FormatError{"damaged " + what_ + ": " + std::string(detail) + " (at byte " + std::to_string(pos_) + " of " +
                     std::to_string(bytes_.size()) + ")"};
}

Status ByteReader::Seek(std::uint64_t offset) {
  // An offset equal to the size is allowed; it leaves zero bytes to read.
  if (offset > bytes_.size()) return Error("offset " + std::to_string(offset) + " lies past the end");
  pos_ = static_cast<std::size_t>(offset);
  return Ok();
}

Expected<std::span<const std::uint8_t>> ByteReader::Bytes(std::uint64_t count) {
  // Comparing with Left() avoids adding count to pos_, so a huge count cannot overflow.
  if (count > Left()) return Error("needs " + std::to_string(count) + " bytes, only " + std::to_string(Left()) + " left");
  auto out = bytes_.subspan(pos_, static_cast<std::size_t>(count));
  pos_ += static_cast<std::size_t>(count);
  return out;
}

namespace {
template <class T>
T LoadLittle(const std::uint8_t* p) {
  std::uint64_t v = 0;
  // Byte i is shifted by 8*i, so the bytes 01 02 read as the u16 0x0201.
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  // A double's bits are assembled as an integer and then copied into place with memcpy.
  if constexpr (std::is_same_v<T, double>) {
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  } else {
    return static_cast<T>(v);
  }
}
}  // namespace

Expected<std::uint8_t> ByteReader::U8() {
  auto b = Bytes(1);
  if (!b) return b.error();
  return (*b)[0];
}
Expected<std::uint16_t> ByteReader::U16() {
  auto b = Bytes(2);
  if (!b) return b.error();
  return LoadLittle<std::uint16_t>(b->data());
}
Expected<std::uint32_t> ByteReader::U32() {
  auto b = Bytes(4);
  if (!b) return b.error();
  return LoadLittle<std::uint32_t>(b->data());
}
Expected<std::int64_t> ByteReader::I64() {
  auto b = Bytes(8);
  if (!b) return b.error();
  return LoadLittle<std::int64_t>(b->data());
}
Expected<double> ByteReader::F64() {
  auto b = Bytes(8);
  if (!b) return b.error();
  return LoadLittle<double>(b->data());
}

Expected<std::string> ByteReader::RawLString() {
  const std::size_t start = pos_;
  auto n = U32();
  if (!n) return n.error();
  // U32 has already advanced, so the position is rewound to before the length prefix.
  if (*n > Left()) {
    pos_ = start;
    return Error("text length " + std::to_string(*n) + " exceeds the " + std::to_string(Left() - 0) + " bytes left");
  }
  auto b = Bytes(*n);
  if (!b) return b.error();
  return std::string(reinterpret_cast<const char*>(b->data()), b->size());
}

Expected<std::u16string> ByteReader::LString() {
  const std::size_t start = pos_;
  auto raw = RawLString();
  if (!raw) return raw.error();
  auto text = Gbk::Decode(*raw);
  if (!text) {
    // This rewinds past the length too, so a failed decode leaves the position before this string.
    pos_ = start;
    return Error("text is not valid GBK");
  }
  return std::move(text).value();
}

Expected<std::u16string> ByteReader::LenientLString() {
  auto raw = RawLString();
  if (!raw) return raw.error();
  return Gbk::DecodeLenient(*raw);
}

void ByteWriter::U16(std::uint16_t v) {
  for (int i = 0; i < 2; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void ByteWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void ByteWriter::I64(std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
void ByteWriter::F64(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  // The bit pattern is written as an I64, which is the layout F64 reads back.
  I64(static_cast<std::int64_t>(u));
}

Status ByteWriter::LString(std::u16string_view text) {
  auto gbk = Gbk::Encode(text);
  if (!gbk) return gbk.error();
  // Checking after encoding is needed because the GBK length differs from the UTF-16 length.
  if (gbk->size() > 0xFFFFFFFFu) return FormatError{"a text is longer than 4 GiB"};
  RawLString(*gbk);
  return Ok();
}

void ByteWriter::RawLString(std::string_view gbk) {
  U32(static_cast<std::uint32_t>(gbk.size()));
  Bytes(gbk);
}

void ByteWriter::PatchU32(std::size_t at, std::uint32_t v) {
  // at() throws std::out_of_range when the four bytes lie past what has been written.
  for (int i = 0; i < 4; ++i) out_.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace zuvo::setup
