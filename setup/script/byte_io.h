#pragma once
// Bounds-checked little-endian reading and writing for the installer formats.
// Every length read from the input is checked against the bytes left before
// anything is allocated or copied.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/expected.h"

namespace zuvo::setup {

class ByteReader {
 public:
  // `what` names the input in error messages ("setup script").
  ByteReader(std::span<const std::uint8_t> bytes, std::string what);

  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - pos_; }

  [[nodiscard]] Status Seek(std::uint64_t offset);
  [[nodiscard]] Expected<std::uint8_t> U8();
  [[nodiscard]] Expected<std::uint16_t> U16();
  [[nodiscard]] Expected<std::uint32_t> U32();
  [[nodiscard]] Expected<std::int64_t> I64();
  [[nodiscard]] Expected<double> F64();
  [[nodiscard]] Expected<std::span<const std::uint8_t>> Bytes(std::uint64_t count);
  // u32 byte length + that many GBK bytes, decoded.
  [[nodiscard]] Expected<std::u16string> LString();
  // The same for text nobody acts on: bytes GBK cannot decode become U+FFFD
  // (only a length past the end fails).
  [[nodiscard]] Expected<std::u16string> LenientLString();
  // u32 byte length + that many raw bytes.
  [[nodiscard]] Expected<std::string> RawLString();

  FormatError Error(std::string_view detail) const;

 private:
  std::span<const std::uint8_t> bytes_;
  std::string what_;
  std::size_t pos_ = 0;
};

class ByteWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I64(std::int64_t v);
  void F64(double v);
  void Bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void Bytes(std::string_view b) { out_.insert(out_.end(), b.begin(), b.end()); }
  // Encodes to GBK; fails for text GBK cannot hold or longer than 4 GiB.
  [[nodiscard]] Status LString(std::u16string_view text);
  void RawLString(std::string_view gbk);
  void PatchU32(std::size_t at, std::uint32_t v);

  std::size_t Size() const { return out_.size(); }
  std::vector<std::uint8_t>& Data() { return out_; }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

}  // namespace zuvo::setup
