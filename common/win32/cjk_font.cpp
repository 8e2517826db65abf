/*
 * Picks the face for Chinese text by asking GDI, through the screen DC, whether each preferred
 * face is installed. The choice is made once per process.
 */
#include "cjk_font.h"

#include <initializer_list>

namespace zuvo {
namespace {

// Returning 0 stops the enumeration at the first match.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// DEFAULT_CHARSET matches the face in any character set.
bool FaceInstalled(HDC dc, const wchar_t* face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  ::EnumFontFamiliesExW(dc, &query, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

const wchar_t* CjkFontFace() {
  // The static's initialiser runs only once, and C++ makes that initialisation thread-safe.
  static const wchar_t* face = [] {
    HDC dc = ::GetDC(nullptr);
    const wchar_t* chosen = L"Tahoma";
    for (const wchar_t* candidate : {L"Microsoft YaHei", L"SimSun", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC",
                                     L"WenQuanYi Zen Hei"}) {
      if (FaceInstalled(dc, candidate)) {
        chosen = candidate;
        break;
      }
    }
    ::ReleaseDC(nullptr, dc);
    return chosen;
  }();
  return face;
}

}  // namespace zuvo
