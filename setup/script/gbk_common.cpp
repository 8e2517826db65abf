// GBK helpers shared by both converters.
#include "setup/script/gbk.h"

namespace zuvo::setup::Gbk {

bool CanEncode(std::u16string_view text) { return Encode(text).has_value(); }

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
