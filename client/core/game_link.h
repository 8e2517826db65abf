#pragma once
// The game-link protocol of the portal's pages: a link whose address is
// javascript:CALL_API('<kind>','<f0>|<f1>|...') offers a game, and the page
// that receives the browser's new-window request handles it instead.
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::client {

enum class GameLinkStatus {
  NotGameLink,  // an ordinary address: the new window opens as usual
  Malformed,    // a game link with too few fields for its kind
  Ok,
};

struct GameLink {
  GameLinkStatus status = GameLinkStatus::NotGameLink;
  std::u16string kind;                // "FlashTable", "WebTable", "openTable" or another
  std::vector<std::u16string> fields;  // the field list split at "|"
};

// Detection and removal of the prefix ignore letter case; then every "(",
// ")" and "'" goes, the text splits at "," (part 0 the kind, part 1 the
// fields; a comma inside a field ends the list) and the fields at "|".
// The three known kinds need 4, 3 and 2 fields; other kinds are returned
// as they are for the page's unknown-kind answer.
GameLink ParseGameLink(std::u16string_view href);

// Number of fields a known kind needs; 0 for other kinds.
std::size_t FieldsNeeded(std::u16string_view kind);

// An address holding "http://" or "https://" (any case) is used as it is;
// anything else is a path on the portal, put directly after `base`.
std::u16string ResolveGameAddress(std::u16string_view address, std::u16string_view base);

// The marker of a Flash game played from its address: "?Zuvo" in any case.
bool HasOnlineMarker(std::u16string_view movieUrl);
std::u16string WithoutOnlineMarker(std::u16string_view movieUrl);

}  // namespace zuvo::client
