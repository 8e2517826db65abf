#pragma once
// Where the tab strip's art comes from: the client draws PNG skins through
// "stbimage.dll", the player BMP skins with a magenta key through GDI.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/core/library_variant.h"

namespace ctl {

class ITabSkin {
 public:
  virtual ~ITabSkin() = default;
  // The look's first skin column stretched over the background buffer.
  virtual void Background(HDC dc, int width, int height, bool secondLook) = 0;
  // A tab cell (cellW x cellH at x cellX, y 0) as a nine-grid with 14-px sides.
  virtual void Cell(HDC dc, int x, int y, int w, int h, int cellX, int cellW, int cellH, bool secondLook) = 0;
  // A 12 x 12 close button cell.
  virtual void CloseButton(HDC dc, int x, int y, int cellX, bool secondLook) = 0;
};

// "skin\DefaultSkin\MainMenu.png" and "PondrixMenu.png" through stbimage.dll.
// A missing DLL or image draws nothing.
std::unique_ptr<ITabSkin> MakeStbTabSkin(const std::wstring& programFolder);
// "skin\DefaultSkin\MainMenu.bmp" and "PondrixMenu.bmp", magenta transparent.
std::unique_ptr<ITabSkin> MakeGdiBmpTabSkin(const std::wstring& programFolder);
// The build's own choice.
std::unique_ptr<ITabSkin> MakeDefaultTabSkin(LibraryVariant variant, const std::wstring& programFolder);

}  // namespace ctl
