// Line icons drawn with the painter's shapes, centred on (cx, cy) and sized
// to fit a square of side `size`. One stroke weight family keeps them
// consistent wherever they appear (title buttons, menus, toolbars).
#pragma once

#include "tools/skin/paint/canvas.h"

namespace skin::glyph {

enum class Kind {
  kClose, kMinimise, kMaximise, kRestore, kMenu, kGear, kHelp, kPower, kInfo, kTrash,
  kReplay, kStar, kFullscreen, kExitFullscreen, kPopOut, kFit, kKeyboard, kChevronUp, kChevronDown, kChevronLeft, kChevronRight,
  kHome, kHeadset, kCoin, kBroom, kFlame, kGlobe, kBolt, kDiamond, kGamepad, kSearch, kPlus,
  kToolbar, kToolbarOff, kHideDown,
};

void Draw(Canvas& canvas, Kind kind, float cx, float cy, float size, const Colour& colour);

}  // namespace skin::glyph
