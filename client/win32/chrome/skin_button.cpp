/*
 * Creates a skinned iButton from a property bag holding the skin picture path, caption, caption
 * colour and auto-size, then connects the click handler.
 */
#include "client/win32/chrome/skin_button.h"

#include "client/win32/chrome/skin_image.h"
#include "wide.h"

namespace zuvo::client {

std::unique_ptr<ctl::iButton> MakeSkinButton(HWND parent, int x, int y, const SkinButtonLook& look,
                                             std::function<void()> onClick) {
  const ctl::PropertyBag props{
      {"BackPicture", FromWide(SkinPath(look.picture))},
      {"Caption", look.caption},
      {"Style", 0},
      {"AutoSize", true},
      {"cForeColor", static_cast<std::int32_t>(look.captionColor)},
  };
  auto button = ctl::iButton::Create(parent, x, y, look.width, look.height, &props);
  // A failed create returns before any font or handler is attached.
  if (!button) return nullptr;
  if (!look.caption.empty()) button->SetcFont(UiFont(12));  // CJK glyphs under any code page
  button->Events().Click.connect(std::move(onClick));
  return button;
}

}  // namespace zuvo::client
