/*
 * Lists all fifteen SkinPaths entries: the player's own images first, then the frame and tab looks
 * the controls read.
 */
#include "player/core/skin_paths.h"

namespace zuvo::player {

std::vector<std::u16string_view> PlayerSkinPaths() {
  using P = SkinPaths;
  return {P::kClose,   P::kMinMax,   P::kMin,  P::kTool,     P::kToolbarLeft, P::kToolbarRight,
          P::kToolbarMiddle, P::kClearCache, P::kHome, P::kCustomer, P::kPay, P::kLogo,
          P::kFrame,   P::kTabsFirstLook, P::kTabsSecondLook};
}

}  // namespace zuvo::player
