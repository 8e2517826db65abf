#pragma once
// Design-time property values of a control, stored by key. A form declares
// its controls' values in one bag and the control reads them at load; a
// control writes its values back in its own order. Window handles are never
// stored here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ctl {

// A font as a form stores it: the whole description, not only the face, so
// a font set at design time comes back with its size and weight.
struct FontSpec {
  std::u16string face;            // empty: the host's font
  std::int32_t height = 0;        // LOGFONT height in pixels (negative: character height); 0 the default
  std::int32_t weight = 0;        // 400 normal, 700 bold; 0 the default
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  std::int32_t charset = 1;       // DEFAULT_CHARSET
  bool operator==(const FontSpec&) const = default;
};

using PropValue = std::variant<bool, std::int32_t, std::u16string, FontSpec>;

class PropertyBag {
 public:
  PropertyBag() = default;
  PropertyBag(std::initializer_list<std::pair<std::string, PropValue>> values);

  // The stored value, or `fallback` when the key is missing or holds another
  // type. Every read is recorded (tests check the reading order).
  bool ReadBool(std::string_view key, bool fallback) const;
  std::int32_t ReadInt(std::string_view key, std::int32_t fallback) const;
  std::u16string ReadText(std::string_view key, const std::u16string& fallback) const;
  // A stored font; a text (a bag that kept the face alone) reads as that
  // face with the default size and weight.
  FontSpec ReadFont(std::string_view key, const FontSpec& fallback) const;
  bool Has(std::string_view key) const;

  // Stores (or replaces) a value; the write order is kept.
  void Write(std::string_view key, PropValue value);
  std::optional<PropValue> Get(std::string_view key) const;

  std::vector<std::string> WrittenKeys() const;
  const std::vector<std::string>& ReadKeys() const { return reads_; }

 private:
  const PropValue* Find(std::string_view key) const;
  std::vector<std::pair<std::string, PropValue>> values_;
  mutable std::vector<std::string> reads_;
};

}  // namespace ctl
