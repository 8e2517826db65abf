#pragma once
// The key-help icon classes of the Flash tab's page: each class draws one
// cut of the sprite "icon_keys.png" (width in pixels, vertical offset).
#include <optional>
#include <string_view>

namespace zuvo::browser {

struct KeyIcon {
  std::u16string_view className;
  int width;
  int height;
  int spriteX;  // offset into the sprite, as in "background-position: x y"
  int spriteY;
};

// The icon of the first ico_* class in a class attribute ("a ico_c_left b").
std::optional<KeyIcon> FindKeyIcon(std::u16string_view classAttribute);
// The key cap "ico_key": a 24 x 22 cap (plus 5 px padding above) with the
// key's text drawn on it.
inline constexpr KeyIcon kKeyCap{u"ico_key", 24, 27, 0, -553};
bool HasClass(std::u16string_view classAttribute, std::u16string_view name);

}  // namespace zuvo::browser
