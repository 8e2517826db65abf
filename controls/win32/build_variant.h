#pragma once
// Which copy of the library this is: the player's copy is compiled with
// ZUVO_CONTROLS_PLAYER=1 (target zuvo_controls_player).
#include "controls/core/library_variant.h"

#ifndef ZUVO_CONTROLS_PLAYER
#define ZUVO_CONTROLS_PLAYER 0
#endif

namespace ctl {
inline constexpr LibraryVariant kBuildVariant{ZUVO_CONTROLS_PLAYER != 0};
}  // namespace ctl
