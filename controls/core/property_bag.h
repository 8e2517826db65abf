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

using PropValue = std::variant<bool, std::int32_t, std::u16string>;

class PropertyBag {
 public:
  PropertyBag() = default;
  PropertyBag(std::initializer_list<std::pair<std::string, PropValue>> values);

  // The stored value, or `fallback` when the key is missing or holds another
  // type. Every read is recorded (tests check the reading order).
  bool ReadBool(std::string_view key, bool fallback) const;
  std::int32_t ReadInt(std::string_view key, std::int32_t fallback) const;
  std::u16string ReadText(std::string_view key, const std::u16string& fallback) const;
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
