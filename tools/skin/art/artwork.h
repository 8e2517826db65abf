// Every picture of the skin, one function each. The table in
// tools/skin/skin_table.cpp says where each goes and what reads it.
#pragma once

#include <vector>

#include "tools/skin/codec/image.h"

namespace skin {

// One file's content: one picture, several sizes of an icon, or the frames
// of an animation.
struct Artwork {
  std::vector<Image> images;
  std::vector<int> delaysCentiseconds;  // animations only
  int hotX = 0, hotY = 0;               // cursors only
};

namespace art {

// Tab strip (first and second look; PNG with alpha, or BMP keyed magenta).
Artwork TabSkin(bool secondLook, bool keyed);

// Window and page backgrounds.
Artwork MainWindowBackground();   // 801 x 589
Artwork TitleLogo();              // 212 x 33, the strip's background piece
Artwork AboutBackground();        // 419 x 256
Artwork LoginBackground();        // 334 x 227
Artwork RegisterBackground();     // 401 x 348
Artwork SettingsBackground();     // 421 x 323
Artwork CornerPopupBackground();  // 310 x 200
Artwork LoginErrorBackground();   // 300 x 30
Artwork LibraryBackground();      // 791 x 550
Artwork FindBarBackground();      // 791 x 46
Artwork DownloadPanel();          // 791 x 120
Artwork LoadingBackground();      // 791 x 120
Artwork LoadingAnimation();       // 32 x 32, 12 frames
Artwork FrameSkin();              // 240 x 120, the BForm frame bitmap
Artwork PlayerLogo();             // 132 x 30
Artwork ToolbarMiddle();          // 16 x 52
Artwork ToolbarLeft();            // 8 x 52
Artwork ToolbarRight();           // 8 x 52
Artwork ToolbarInfoPanel();       // 120 x 52

// Button strips.
enum class TitleGlyph { kMenu, kMinimise, kClose, kMaximise, kToolbar };
Artwork MainTitleButton(TitleGlyph glyph);              // 3 x (24 x 20) on the main title band
Artwork DialogCloseButton();                            // 3 x (16 x 16)
Artwork FrameTitleButton(TitleGlyph glyph, bool toggle);  // 3 or 6 x (24 x 22) on the frame band
Artwork PlainButton(int sliceWidth, int height, int slices);  // captioned light buttons
Artwork SectionButton(int index);                       // 3 x (97 x 36), text in the art
Artwork SearchButton();                                 // 3 x (29 x 23)
Artwork PurgeButton();                                  // 3 x (75 x 23), text in the art
Artwork ToolIconButton(int glyph);                      // 3 x (24 x 24) key-help show/hide
Artwork ScrollArrow(bool up);                           // 3 x (16 x 16)
Artwork PlayerToolButton(int glyph);                    // 3 x (96 x 28), icon at the left

// Tiles of the game library.
Artwork TileBed();         // 74 x 74, 32 bpp premultiplied
Artwork EmptySlot();       // 74 x 74
Artwork PageKnobs();       // 72 x 18
Artwork MoreGamesTile();   // 74 x 74

// Icons and cursors.
enum class MenuIcon { kSettings, kHelp, kExit, kLookup, kDelete };
Artwork MenuIconFile(MenuIcon icon);  // 16 x 16 and 32 x 32
Artwork HandCursor();                 // 32 x 32
Artwork KeyHelpSprite();              // 77 x 704
Artwork AppIcon(bool player);         // 16, 32, 48

}  // namespace art
}  // namespace skin
