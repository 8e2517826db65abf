#pragma once
// The face every window of the product draws Chinese text with, so captions
// never fall back to boxes. On Windows the system's own faces come first;
// under Wine the set-up substitutes them with an outline-only CJK font
// (tools/wine-env.sh), since a face with bitmap strikes breaks 12 px glyphs.
#include <windows.h>

namespace zuvo {

// The first installed of Microsoft YaHei, SimSun, WenQuanYi Micro Hei, Noto
// Sans CJK SC, WenQuanYi Zen Hei; else "Tahoma". Chosen once per process.
[[nodiscard]] const wchar_t* CjkFontFace();

}  // namespace zuvo
