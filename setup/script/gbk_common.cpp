// GBK helpers shared by both converters.
#include "setup/script/gbk.h"

namespace zuvo::setup::Gbk {

bool CanEncode(std::u16string_view text) { return Encode(text).has_value(); }

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

}  // namespace

std::u16string DecodeLenient(std::string_view gbk) {
  if (auto whole = Decode(gbk)) return std::move(whole).value();
  // Rare path: one character at a time, each through the same converter.
  std::u16string out;
  out.reserve(gbk.size());
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    const bool pair = IsLeadByte(b) && i + 1 < gbk.size() && IsTrailByte(static_cast<unsigned char>(gbk[i + 1]));
    const std::size_t len = pair ? 2 : 1;
    auto one = Decode(gbk.substr(i, len));
    if (one) out += *one;
    else out.push_back(kReplacement);
    i += len;
  }
  return out;
}

Expected<std::string> EncodeTruncated(std::u16string_view text, std::size_t maxBytes) {
  auto whole = Encode(text);
  if (!whole) return whole.error();
  if (whole->size() <= maxBytes) return std::move(whole).value();
  // Too long: add whole characters (a surrogate pair counts as one) while
  // they fit, so the cut never splits a double-byte character.
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t len = 1;
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) len = 2;
    auto piece = Encode(text.substr(i, len));
    if (!piece) return piece.error();
    if (out.size() + piece->size() > maxBytes) break;
    out += *piece;
    i += len;
  }
  return out;
}

}  // namespace zuvo::setup::Gbk
