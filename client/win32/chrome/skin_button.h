#pragma once
// The client's skinned buttons: the control library's iButton with a strip
// from the skin folder, the client's caption font and a click handler.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/win32/ibutton.h"

namespace zuvo::client {

struct SkinButtonLook {
  const wchar_t* picture = L"";  // file name under "Skin\DefaultSkin\"
  std::u16string caption;
  int width = 24, height = 20;  // the size while the picture is missing
  COLORREF captionColor = RGB(35, 35, 35);
};

// A push button (three images: normal, hover, pressed) sized to one image.
// Null when the window could not be made.
std::unique_ptr<ctl::iButton> MakeSkinButton(HWND parent, int x, int y, const SkinButtonLook& look,
                                             std::function<void()> onClick);

}  // namespace zuvo::client
