/*
 * Stores design-time property values as an insertion-ordered list of key and value pairs, looked
 * up by exact, case-sensitive key. The typed reads convert between bool and int where they can and
 * fall back on any other mismatch. Each typed read appends its key to reads_ whether or not the
 * key is found. Has and Get look values up without recording a read.
 */
#include "controls/core/property_bag.h"

namespace ctl {

PropertyBag::PropertyBag(std::initializer_list<std::pair<std::string, PropValue>> values) {
  // Goes through Write, so a repeated key replaces the earlier value and keeps the position where
  // it first appeared.
  for (const auto& [key, value] : values) Write(key, value);
}

const PropValue* PropertyBag::Find(std::string_view key) const {
  // Linear scan. Write keeps keys unique, so at most one entry can match.
  for (const auto& [k, v] : values_) {
    if (k == key) return &v;
  }
  return nullptr;
}

bool PropertyBag::Has(std::string_view key) const { return Find(key) != nullptr; }

bool PropertyBag::ReadBool(std::string_view key, bool fallback) const {
  reads_.emplace_back(key);
  const PropValue* v = Find(key);
  if (v == nullptr) return fallback;
  if (const bool* b = std::get_if<bool>(v)) return *b;
  // Any non-zero int reads as true. A text or font value falls back.
  if (const std::int32_t* i = std::get_if<std::int32_t>(v)) return *i != 0;
  return fallback;
}

std::int32_t PropertyBag::ReadInt(std::string_view key, std::int32_t fallback) const {
  reads_.emplace_back(key);
  const PropValue* v = Find(key);
  if (v == nullptr) return fallback;
  if (const std::int32_t* i = std::get_if<std::int32_t>(v)) return *i;
  // True reads as -1 and false as 0, never as 1.
  if (const bool* b = std::get_if<bool>(v)) return *b ? -1 : 0;
  return fallback;
}

std::u16string PropertyBag::ReadText(std::string_view key, const std::u16string& fallback) const {
  reads_.emplace_back(key);
  const PropValue* v = Find(key);
  if (v == nullptr) return fallback;
  if (const std::u16string* s = std::get_if<std::u16string>(v)) return *s;
  return fallback;
}

FontSpec PropertyBag::ReadFont(std::string_view key, const FontSpec& fallback) const {
  reads_.emplace_back(key);
  const PropValue* v = Find(key);
  if (v == nullptr) return fallback;
  if (const FontSpec* f = std::get_if<FontSpec>(v)) return *f;
  if (const std::u16string* s = std::get_if<std::u16string>(v)) {
    FontSpec face;
    // Only the face is filled in; height, weight and charset keep the FontSpec defaults (0, 0, 1).
    face.face = *s;
    return face;
  }
  return fallback;
}

void PropertyBag::Write(std::string_view key, PropValue value) {
  for (auto& [k, v] : values_) {
    // Replacing in place keeps the key's first write position, so WrittenKeys lists keys in
    // first-write order.
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  values_.emplace_back(std::string(key), std::move(value));
}

std::optional<PropValue> PropertyBag::Get(std::string_view key) const {
  const PropValue* v = Find(key);
  if (v == nullptr) return std::nullopt;
  return *v;
}

std::vector<std::string> PropertyBag::WrittenKeys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

}  // namespace ctl
