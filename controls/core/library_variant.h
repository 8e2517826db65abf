#pragma once
// The client and the player carry their own copy of the library; the copies
// differ only in these points, chosen at build time for the Win32 layer
// (ZUVO_CONTROLS_PLAYER) and passed as a value to the portable core.
namespace ctl {

struct LibraryVariant {
  // Player build: BMP tab skins through GDI, 32-px second look, the
  // Width - 26 caption box of a selected first-look tab, slice width /3 or /6,
  // ReleaseForm keeps the page's saved style.
  bool player = false;
};

inline constexpr LibraryVariant kClientVariant{false};
inline constexpr LibraryVariant kPlayerVariant{true};

}  // namespace ctl
