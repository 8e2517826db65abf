// The skin's colours: one accent blue, soft greys and white.
#pragma once

#include "tools/skin/paint/canvas.h"

namespace skin::palette {

inline const Colour kAccent = Hex(0x298CD3);       // RGB(41, 140, 211), the menu accent
inline const Colour kAccentDark = Hex(0x1E6FAE);
inline const Colour kAccentDeep = Hex(0x17598C);
inline const Colour kAccentLight = Hex(0x56A8E2);
inline const Colour kAccentPale = Hex(0xE4F1FB);
inline const Colour kAccentMist = Hex(0xF2F8FD);
inline const Colour kSelectedText = Hex(0x0460A3);  // RGB(4, 96, 163): selected tab caption
inline const Colour kInk = Hex(0x2B3440);
inline const Colour kInkSoft = Hex(0x5B6775);
inline const Colour kMuted = Hex(0x8D99A6);
inline const Colour kLine = Hex(0xD3DBE3);
inline const Colour kLineSoft = Hex(0xE4E9EE);
inline const Colour kPage = Hex(0xF9F9F9);          // page and tile caption background
inline const Colour kPanel = Hex(0xF3F5F8);
inline const Colour kPanelDeep = Hex(0xE6EBF0);
inline const Colour kWhite = Hex(0xFFFFFF);
inline const Colour kDanger = Hex(0xE5483F);
inline const Colour kDangerDark = Hex(0xC2362E);
inline const Colour kWarm = Hex(0xF5A623);
inline const Colour kGreen = Hex(0x3DB57A);

}  // namespace skin::palette
