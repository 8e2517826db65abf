#pragma once
// The library's one rounding rule and the twips unit.
#include <cmath>
#include <cstdint>

namespace ctl {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the original
// runtime rounds; std::nearbyint does this under the default rounding mode.
inline std::int32_t RoundHalfEven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// Int(x): the largest whole number not above x.
inline std::int32_t IntFloor(double v) { return static_cast<std::int32_t>(std::floor(v)); }

inline constexpr std::int32_t kTwipsPerPixel = 15;

inline std::int32_t TwipsToPx(double twips) { return RoundHalfEven(twips / kTwipsPerPixel); }
inline std::int32_t PxToTwips(std::int32_t px) { return px * kTwipsPerPixel; }

}  // namespace ctl
