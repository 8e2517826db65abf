/*
 * Recognises the portal's game links and applies the address rules around them. ParseGameLink
 * finds and strips the call_api prefix regardless of ASCII case, removes brackets and quotes,
 * splits the rest into a kind and a field list, and reports Ok only when the kind's field count is
 * met. Matching runs on a lowered copy while text is cut from the original, so results keep their
 * case.
 */
#include "client/core/game_link.h"

#include "zuvo/utf.h"

namespace zuvo::client {

namespace {

constexpr std::u16string_view kPrefix = u"javascript:call_api";
constexpr std::u16string_view kMarker = u"?zuvo";

// `text` with every occurrence of `lowerNeedle` removed, compared without
// regard to ASCII case.
std::u16string RemoveIgnoringCase(std::u16string_view text, std::u16string_view lowerNeedle) {
  const std::u16string lower = AsciiLowered(text);
  std::u16string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = lower.find(lowerNeedle, pos);
    if (hit == std::u16string::npos) break;
    out.append(text.substr(pos, hit - pos));
    pos = hit + lowerNeedle.size();
  }
  out.append(text.substr(pos));
  return out;
}

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view lowerNeedle) {
  return AsciiLowered(text).find(lowerNeedle) != std::u16string::npos;
}

std::vector<std::u16string> Split(std::u16string_view text, char16_t at) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t hit = text.find(at, start);
    // Each separator adds one part: "a||b" gives "a", "" and "b", and an empty text gives one
    // empty part.
    parts.emplace_back(text.substr(start, hit == std::u16string_view::npos ? std::u16string_view::npos : hit - start));
    if (hit == std::u16string_view::npos) break;
    start = hit + 1;
  }
  return parts;
}

}  // namespace

std::size_t FieldsNeeded(std::u16string_view kind) {
  if (kind == u"FlashTable") return 4;
  if (kind == u"WebTable") return 3;
  if (kind == u"openTable") return 2;
  return 0;
}

GameLink ParseGameLink(std::u16string_view href) {
  GameLink link;
  if (!ContainsIgnoringCase(href, kPrefix)) return link;
  std::u16string text = RemoveIgnoringCase(href, kPrefix);
  std::u16string cleaned;
  for (char16_t c : text)
    if (c != u'(' && c != u')' && c != u'\'') cleaned.push_back(c);
  const std::vector<std::u16string> parts = Split(cleaned, u',');
  // From here every early return reports Malformed; an unknown kind needs 0 fields, so two parts
  // are enough for Ok.
  link.status = GameLinkStatus::Malformed;
  if (parts.size() < 2) return link;
  link.kind = parts[0];
  link.fields = Split(parts[1], u'|');
  if (link.fields.size() < FieldsNeeded(link.kind)) return link;
  link.status = GameLinkStatus::Ok;
  return link;
}

std::u16string ResolveGameAddress(std::u16string_view address, std::u16string_view base) {
  if (ContainsIgnoringCase(address, u"http://") || ContainsIgnoringCase(address, u"https://"))
    return std::u16string(address);
  std::u16string out(base);
  out.append(address);
  return out;
}

bool HasOnlineMarker(std::u16string_view movieUrl) { return ContainsIgnoringCase(movieUrl, kMarker); }

std::u16string WithoutOnlineMarker(std::u16string_view movieUrl) { return RemoveIgnoringCase(movieUrl, kMarker); }

}  // namespace zuvo::client
