/*
 * Holds the table of every skin file the generator produces and the step that turns painted
 * artwork into file bytes. Each SkinFile entry pairs a backslash-separated relative path with an
 * output format, a pixel size, an integer, a magenta-key flag, human-readable layout and user
 * notes, and a painting callable from namespace art. AppIconFiles lists the two application icons
 * the same way, by name and callable. EncodeSkinFile maps a format and an Artwork, a list of
 * images with per-frame delays and one hot spot, onto the matching codec writer, so the table
 * decides format while the art decides pixels.
 */
#include "tools/skin/skin_table.h"

#include <stdexcept>

#include "tools/skin/codec/bmp_writer.h"
#include "tools/skin/codec/gif_writer.h"
#include "tools/skin/codec/ico_writer.h"
#include "tools/skin/codec/png_writer.h"

namespace skin {

using namespace art;

// Built once, on the first call, as a function-local static, so the reference returned stays valid
// for the rest of the program and C++ runs the initialisation only once even across threads.
// Building the table paints nothing: entries store either a painting function itself or a lambda
// wrapping one call with fixed arguments, such as MenuIconFile(MenuIcon::kSettings), and drawing
// happens only when that callable is invoked.
const std::vector<SkinFile>& SkinFiles() {
  // Per entry: path, format, width, height, an integer, the magenta-key flag, layout text, users
  // text, painter. Width is the full strip, and the integer matches the number of cells the layout
  // names: a three-state button of 24 x 20 cells is listed as 72 x 20 with 3, a six-state toggle
  // of 72 x 28 cells as 432 x 28 with 6. The flag is true only for the two tab-strip BMPs whose
  // layout says magenta key. Painters repeat: game_all.bmp and game_sc.bmp both use
  // PlainButton(80, 26, 3), the two Pan_Button_middle files use ToolbarMiddle as BMP and as GIF,
  // and min.bmp and min2.bmp share one frame-title painter.
  static const std::vector<SkinFile> files = {
      // --- client main window
      {"Skin\\DefaultSkin\\frmMain_bg.gif", Format::kGif, 801, 589, 1, false,
       "window background; title band rows 0-33, page container at (4, 34, 791, 550)", "MainFrm",
       MainWindowBackground},
      {"Skin\\DefaultSkin\\Ico\\logo.bmp", Format::kBmp24, 212, 33, 1, false,
       "strip background: nine-grid from (40, 8) 172 x 25, left 171 columns kept, last column stretched; "
       "the word mark spans strip x 4-71 (a TabLeftSize of 90 or more keeps tabs clear of it)",
       "MainFrm frmuTab_OnDrawBackground", TitleLogo},
      {"Skin\\DefaultSkin\\Ico\\MenuSet.ico", Format::kIco, 16, 16, 1, false, "16 x 16 and 32 x 32", "menu \"设置\"",
       [] { return MenuIconFile(MenuIcon::kSettings); }},
      {"Skin\\DefaultSkin\\Ico\\MenuBBS.ico", Format::kIco, 16, 16, 1, false, "16 x 16 and 32 x 32",
       "menu \"帮助建议(H)\"", [] { return MenuIconFile(MenuIcon::kHelp); }},
      {"Skin\\DefaultSkin\\Ico\\MenuExit.ico", Format::kIco, 16, 16, 1, false, "16 x 16 and 32 x 32",
       "menu \"安全退出(X)\"", [] { return MenuIconFile(MenuIcon::kExit); }},
      {"Skin\\DefaultSkin\\Ico\\menulookup.ico", Format::kIco, 16, 16, 1, false, "16 x 16 and 32 x 32",
       "tile menu \"游戏介绍\"", [] { return MenuIconFile(MenuIcon::kLookup); }},
      {"Skin\\DefaultSkin\\Ico\\menudetele.ico", Format::kIco, 16, 16, 1, false, "16 x 16 and 32 x 32",
       "tile menu \"删除游戏\"", [] { return MenuIconFile(MenuIcon::kDelete); }},
      {"Skin\\DefaultSkin\\menubtn.bmp", Format::kBmp24, 72, 20, 3, false, "3 x (24 x 20): normal, hover, pressed",
       "MainFrm W_MenuBtn", [] { return MainTitleButton(TitleGlyph::kMenu); }},
      {"Skin\\DefaultSkin\\min.bmp", Format::kBmp24, 72, 20, 3, false, "3 x (24 x 20)", "MainFrm W_MinBtn",
       [] { return MainTitleButton(TitleGlyph::kMinimise); }},
      {"Skin\\DefaultSkin\\main_close.bmp", Format::kBmp24, 72, 20, 3, false, "3 x (24 x 20)", "MainFrm W_Close",
       [] { return MainTitleButton(TitleGlyph::kClose); }},
      // --- tab strip (client: PNG with alpha; player: BMP keyed magenta)
      {"Skin\\DefaultSkin\\MainMenu.png", Format::kPng, 415, 25, 1, false,
       "x 0 background column; cells 122 x 25 at x 1, 123, 245 (normal, hovered, selected), borders 14; "
       "close 12 x 12 at y 0, x 367 (selected tab), 379, 391 (hover), 403 (pressed)",
       "uTab first look (client, stbimage.dll)", [] { return TabSkin(false, false); }},
      {"Skin\\DefaultSkin\\PondrixMenu.png", Format::kPng, 421, 28, 1, false,
       "x 0 background column (28 rows); cells 124 x 26 at x 1, 125, 249; close 12 x 12 at x 373, 385, 397, 409",
       "uTab second look (client)", [] { return TabSkin(true, false); }},
      {"Skin\\DefaultSkin\\MainMenu.bmp", Format::kBmp24, 415, 25, 1, true, "as MainMenu.png, magenta key",
       "uTab first look (player)", [] { return TabSkin(false, true); }},
      {"Skin\\DefaultSkin\\PondrixMenu.bmp", Format::kBmp24, 421, 28, 1, true, "as PondrixMenu.png, magenta key",
       "uTab second look (player)", [] { return TabSkin(true, true); }},
      // --- dialogs
      {"Skin\\DefaultSkin\\About_bg.gif", Format::kGif, 419, 256, 1, false, "title band 30, footer 44", "About",
       AboutBackground},
      {"Skin\\DefaultSkin\\pop_close.bmp", Format::kBmp24, 48, 16, 3, false, "3 x (16 x 16) on a title band",
       "About, RightRada, U_Login, Regedit, Install W_Close", DialogCloseButton},
      {"Skin\\DefaultSkin\\btn75_23.bmp", Format::kBmp24, 225, 23, 3, false, "3 x (75 x 23), caption drawn over",
       "About, U_Login, Regedit, Install buttons", [] { return PlainButton(75, 23, 3); }},
      {"Skin\\DefaultSkin\\Cur\\harrow.cur", Format::kCur, 32, 32, 1, false, "hand, hot spot (11, 2)",
       "link labels (About, U_Login, download page)", HandCursor},
      {"Skin\\DefaultSkin\\RightDwon_bg.bmp", Format::kBmp24, 310, 200, 1, false, "title band 28",
       "RightRada corner pop-up", CornerPopupBackground},
      {"Skin\\DefaultSkin\\Login_bg.gif", Format::kGif, 334, 227, 1, false, "title band 30, footer 32", "U_Login",
       LoginBackground},
      {"Skin\\DefaultSkin\\LoginError_bg.bmp", Format::kBmp24, 300, 30, 1, false, "message box with a warning mark",
       "U_Login Picerror", LoginErrorBackground},
      {"Skin\\DefaultSkin\\Regedit_bg.gif", Format::kGif, 401, 348, 1, false, "title band 30, footer 48", "Regedit",
       RegisterBackground},
      {"Skin\\DefaultSkin\\Install_bg.gif", Format::kGif, 421, 323, 1, false, "title band 30, two panels, footer 48",
       "Install", SettingsBackground},
      {"Skin\\DefaultSkin\\PurgeBtn.bmp", Format::kBmp24, 225, 23, 3, false, "3 x (75 x 23), text \"清理缓存\" in the art",
       "Install iBtn_PurgeBtn", PurgeButton},
      // --- game library
      {"Skin\\DefaultSkin\\MainMe_bg.gif", Format::kGif, 791, 550, 1, false, "page colour F9F9F9, base band from row 516",
       "MainMe", LibraryBackground},
      {"Skin\\DefaultSkin\\game_all.bmp", Format::kBmp24, 240, 26, 3, false, "3 x (80 x 26), caption drawn over",
       "MainMe Btn_GameAll", [] { return PlainButton(80, 26, 3); }},
      {"Skin\\DefaultSkin\\game_sc.bmp", Format::kBmp24, 240, 26, 3, false, "3 x (80 x 26), caption drawn over",
       "MainMe Btn_GameSc", [] { return PlainButton(80, 26, 3); }},
      {"Skin\\DefaultSkin\\MoveGame.bmp", Format::kBmp24, 74, 74, 1, false, "tile picture", "MainMe \"更多游戏\" tile",
       MoreGamesTile},
      {"Skin\\DefaultSkin\\bed.bmp", Format::kBmp32Premultiplied, 74, 74, 1, false,
       "frame blended over each tile (AC_SRC_ALPHA); opaque outside the rounded picture", "mdlUI tiles", TileBed},
      {"Skin\\DefaultSkin\\origin.bmp", Format::kBmp24, 74, 74, 1, false, "empty slot", "mdlUI tiles", EmptySlot},
      {"Skin\\DefaultSkin\\knob.bmp", Format::kBmp24, 72, 18, 4, false,
       "4 x (18 x 18): none, other page, current page, hover", "mdlUI page knobs", PageKnobs},
      // --- Flash game tab
      {"Skin\\DefaultSkin\\InitImages\\Pan_Button_middle.bmp", Format::kBmp24, 16, 52, 1, false,
       "toolbar background, stretched", "Flash tab and player Pic_Btn", ToolbarMiddle},
      {"Skin\\DefaultSkin\\InitImages\\Pan_Button_middle.gif", Format::kGif, 16, 52, 1, false,
       "toolbar background in full screen", "Flash tab Pic_Btn", ToolbarMiddle},
      {"Skin\\DefaultSkin\\InitImages\\Pan_Button_left.bmp", Format::kBmp24, 8, 52, 1, false, "left cap",
       "ImgLeft (Flash tab, player)", ToolbarLeft},
      {"Skin\\DefaultSkin\\InitImages\\Pan_Button_Right.bmp", Format::kBmp24, 8, 52, 1, false, "right cap",
       "ImgRight (Flash tab, player)", ToolbarRight},
      {"Skin\\DefaultSkin\\Eject_Tool_Trigger.bmp", Format::kBmp24, 72, 24, 3, false, "3 x (24 x 24), hide icon",
       "Flash tab Eject_Tool_Trigger", [] { return ToolIconButton(0); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Closed.bmp", Format::kBmp24, 72, 24, 3, false, "3 x (24 x 24), key-help icon",
       "Flash tab Eject_Tool_Closed", [] { return ToolIconButton(1); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Replay.bmp", Format::kBmp24, 216, 28, 3, false, "3 x (72 x 28), caption drawn over",
       "Flash tab \"重玩\"", [] { return PlainButton(72, 28, 3); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Popping.bmp", Format::kBmp24, 216, 28, 3, false, "3 x (72 x 28)",
       "Flash tab \"飞出\"", [] { return PlainButton(72, 28, 3); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Favorite.bmp", Format::kBmp24, 216, 28, 3, false, "3 x (72 x 28)",
       "Flash tab \"收藏\"", [] { return PlainButton(72, 28, 3); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Filling.bmp", Format::kBmp24, 432, 28, 6, false,
       "6 x (72 x 28): off normal, hover, pressed; on normal, hover, pressed", "Flash tab \"调整尺寸\" (toggle)",
       [] { return PlainButton(72, 28, 6); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Pop.bmp", Format::kBmp24, 432, 28, 6, false, "6 x (72 x 28), toggle",
       "Flash tab \"全屏\" (toggle)", [] { return PlainButton(72, 28, 6); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Up.bmp", Format::kBmp24, 48, 16, 3, false, "3 x (16 x 16), scroll up",
       "Flash tab PicUp",
       [] { return ScrollArrow(true); }},
      {"Skin\\DefaultSkin\\Eject_Tool_Rada.bmp", Format::kBmp24, 48, 16, 3, false, "3 x (16 x 16), scroll down",
       "Flash tab PicRada",
       [] { return ScrollArrow(false); }},
      {"Skin\\DefaultSkin\\Eject_ToolBg_L.bmp", Format::kBmp24, 120, 52, 1, false, "toolbar left panel",
       "Flash tab Eject_ToolBg_L", ToolbarInfoPanel},
      {"Skin\\DefaultSkin\\icon_keys.png", Format::kPng, 77, 704, 1, false,
       "key-help sprite: 30-pixel bands at 0 (shown at +2), 33, 68, 103, 136, ... 674; key cap 24 x 22 at 553",
       "Flash tab key-help page", KeyHelpSprite},
      // --- download page and find page
      {"Skin\\DefaultSkin\\Loading.gif", Format::kGifAnimated, 32, 32, 1, false, "12 frames, 80 ms, looping",
       "download page WBLoading", LoadingAnimation},
      {"Skin\\DefaultSkin\\downbgcolor.gif", Format::kGif, 791, 120, 1, false, "download panel", "download page PicRada",
       DownloadPanel},
      {"Skin\\DefaultSkin\\loading_bg.gif", Format::kGif, 791, 120, 1, false, "loading background",
       "download page PicLoadingbg", LoadingBackground},
      {"Skin\\DefaultSkin\\MainGameBtnbg.gif", Format::kGif, 791, 46, 1, false,
       "button bar; search field well at x 618-755", "MainGame PicBtnBg", FindBarBackground},
      {"Skin\\DefaultSkin\\hot.bmp", Format::kBmp24, 291, 36, 3, false, "3 x (97 x 36), text \"热门游戏\" in the art",
       "MainGame Btn_hot", [] { return SectionButton(0); }},
      {"Skin\\DefaultSkin\\pondrix.bmp", Format::kBmp24, 291, 36, 3, false, "3 x (97 x 36), \"网页游戏\"",
       "MainGame Btn_pondrix", [] { return SectionButton(1); }},
      {"Skin\\DefaultSkin\\flash.bmp", Format::kBmp24, 291, 36, 3, false, "3 x (97 x 36), \"Flash游戏\"",
       "MainGame Btn_flash", [] { return SectionButton(2); }},
      {"Skin\\DefaultSkin\\feature.bmp", Format::kBmp24, 291, 36, 3, false, "3 x (97 x 36), \"精品推荐\"",
       "MainGame Btn_feature", [] { return SectionButton(3); }},
      {"Skin\\DefaultSkin\\search.bmp", Format::kBmp24, 87, 23, 3, false, "3 x (29 x 23)", "MainGame Btn_search",
       SearchButton},
      // --- frame, title buttons and toolbar of the player and the popped-out Flash tab
      {"Skin\\DefaultSkin\\pondrix\\bgpf.bmp", Format::kBmp24, 240, 120, 1, false,
       "title band rows 0-36 (33 shown): left end 0-36, middle tile x 20-40, right end last 67; "
       "edges 4 wide from row 53; bottom edge last 4 rows",
       "BForm (Flash tab, player)", FrameSkin},
      {"Skin\\DefaultSkin\\pondrix\\close.bmp", Format::kBmp24, 72, 22, 3, false, "3 x (24 x 22)",
       "player web_close, Flash tab web_close", [] { return FrameTitleButton(TitleGlyph::kClose, false); }},
      {"Skin\\DefaultSkin\\pondrix\\min.bmp", Format::kBmp24, 72, 22, 3, false, "3 x (24 x 22)", "player web_min",
       [] { return FrameTitleButton(TitleGlyph::kMinimise, false); }},
      {"Skin\\DefaultSkin\\pondrix\\min2.bmp", Format::kBmp24, 72, 22, 3, false, "3 x (24 x 22)", "Flash tab web_min",
       [] { return FrameTitleButton(TitleGlyph::kMinimise, false); }},
      {"Skin\\DefaultSkin\\pondrix\\minmax.bmp", Format::kBmp24, 144, 22, 6, false,
       "6 x (24 x 22): maximise states, then restore states", "player web_minmax (toggle)",
       [] { return FrameTitleButton(TitleGlyph::kMaximise, true); }},
      {"Skin\\DefaultSkin\\pondrix\\tool.bmp", Format::kBmp24, 144, 22, 6, false,
       "6 x (24 x 22): toolbar off, then on", "player web_tool (toggle)",
       [] { return FrameTitleButton(TitleGlyph::kToolbar, true); }},
      {"Skin\\DefaultSkin\\pondrix\\tool_clearcache.bmp", Format::kBmp24, 288, 28, 3, false,
       "3 x (96 x 28), icon at the left, caption drawn over", "player Btn_Cache \"清理缓存\"",
       [] { return PlayerToolButton(0); }},
      {"Skin\\DefaultSkin\\pondrix\\tool_home.bmp", Format::kBmp24, 288, 28, 3, false, "3 x (96 x 28)",
       "player Btn_Home \"官方网站\"", [] { return PlayerToolButton(1); }},
      {"Skin\\DefaultSkin\\pondrix\\tool_customer.bmp", Format::kBmp24, 288, 28, 3, false, "3 x (96 x 28)",
       "player Btn_customer \"客服\"", [] { return PlayerToolButton(2); }},
      {"Skin\\DefaultSkin\\pondrix\\tool_pay.bmp", Format::kBmp24, 288, 28, 3, false, "3 x (96 x 28)",
       "player Btn_Pay \"充值\"", [] { return PlayerToolButton(3); }},
      {"Skin\\DefaultSkin\\Ico\\Pondrix_Logo.bmp", Format::kBmp24, 132, 30, 1, false, "logo on the title band",
       "player PicLogo", PlayerLogo},
  };
  // The same vector, in the same order, comes back on every call; --list prints rows in this
  // order.
  return files;
}

// Same once-only static pattern as SkinFiles, holding a bare file name and a callable for each
// application icon; the two differ only in the bool passed to AppIcon, false for one and true for
// the other.
const std::vector<AppIconFile>& AppIconFiles() {
  static const std::vector<AppIconFile> icons = {
      {"Zuvo.ico", [] { return AppIcon(false); }},
      {"Pondrix.ico", [] { return AppIcon(true); }},
  };
  return icons;
}

// Chooses the writer from format alone; the table's width, height and count are not compared with
// the images here, so the bytes carry whatever size the art produced. Every single-picture format
// encodes art.images.front() and ignores any further images.
Bytes EncodeSkinFile(Format format, const Artwork& art) {
  // Checked first so that front() and the single-frame cases never touch an empty vector; an
  // Artwork with no images throws for every format, including the icon and animated cases that
  // would otherwise encode nothing.
  if (art.images.empty()) throw std::invalid_argument("artwork without a picture");
  switch (format) {
    case Format::kBmp24: return EncodeBmp24(art.images.front());
    case Format::kBmp32Premultiplied: return EncodeBmp32Premultiplied(art.images.front());
    case Format::kPng: return EncodePng(art.images.front());
    // A still GIF is encoded as a one-frame GIF with delay 0.
    case Format::kGif: return EncodeGif({GifFrame{art.images.front(), 0}});
    case Format::kGifAnimated: {
      std::vector<GifFrame> frames;
      for (std::size_t i = 0; i < art.images.size(); ++i) {
        // Delays pair with frames by index; frames past the end of delaysCentiseconds get 10
        // centiseconds (100 ms) and surplus delays are ignored. Three images with delays {8} get
        // 8, 10 and 10.
        frames.push_back({art.images[i], i < art.delaysCentiseconds.size() ? art.delaysCentiseconds[i] : 10});
      }
      return EncodeGif(frames);
    }
    case Format::kIco:
    case Format::kCur: {
      std::vector<IconImage> images;
      // Every image gets the artwork's single hot spot, and each image becomes one entry of the
      // same directory, so a multi-size artwork such as the menu icons, whose layout names 16 x 16
      // and 32 x 32, yields one file.
      for (const Image& image : art.images) images.push_back({image, art.hotX, art.hotY});
      // ICO and CUR are built from the same IconImage list; only the encoder called differs.
      return format == Format::kIco ? EncodeIco(images) : EncodeCur(images);
    }
  }
  // Reached only when format holds a value none of the cases names, such as an integer cast to
  // Format.
  throw std::invalid_argument("unknown format");
}

}  // namespace skin
