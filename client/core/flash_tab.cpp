/*
 * Builds what the Flash game tab shows and does: the movie's address, a key-help HTML page as a
 * list of lines, the tab's layouts in twips, the player call sequences, and the full-screen and
 * pop-out modes. FlashTabModes holds the only state here, popped_ and fullScreen_, and returns
 * steps for the page and the main window to carry out. PopOut leaves full screen before releasing
 * the tab, and nothing here sets popped_ back to false. Each layout function starts from
 * FlashNormalLayout and overwrites what its mode changes.
 */
#include "client/core/flash_tab.h"

#include "client/core/game_link.h"
#include "client/core/percent_codec.h"

namespace zuvo::client {
namespace {

// The search resumes just past the inserted text, so nothing that `to` brings in is searched
// again; "a%20%20b" with "%20" turned into " " becomes "a  b".
std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::u16string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// The program folder without its final "\" and with "/" separators, so the
// built-in browser reads the sprite as a local path.
std::u16string SpriteFolder(std::u16string_view appDir) {
  // Only one trailing backslash is dropped before the separators are swapped: "D:\App\" becomes
  // "D:/App".
  std::u16string folder(appDir);
  if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
  for (char16_t& c : folder) {
    if (c == u'\\') c = u'/';
  }
  return folder;
}

struct IconRule {
  const char16_t* cls;
  const char16_t* size;
  const char16_t* offset;
};

constexpr IconRule kIcons[] = {
    {u"ico_c_mouseleft", u"width:18px;", u"0 2px"},      {u"ico_c_mousescroll", u"width:18px;", u"0 -33px"},
    {u"ico_c_mousemove", u"width:23px;", u"0 -68px"},    {u"ico_c_drag", u"width:23px;", u"0 -103px"},
    {u"ico_c_alt", u"width:38px;", u"0 -136px"},         {u"ico_c_enter", u"width:47px;", u"0 -168px"},
    {u"ico_c_shift", u"width:47px;", u"0 -200px"},       {u"ico_c_ctrl", u"width:38px;", u"0 -232px"},
    {u"ico_c_tab", u"width:38px;", u"0 -264px"},         {u"ico_c_end", u"width:38px;", u"0 -296px"},
    {u"ico_c_space", u"width:77px;", u"0 -328px"},       {u"ico_c_left", u"width:24px;", u"0 -360px"},
    {u"ico_c_right", u"width:24px;", u"0 -392px"},       {u"ico_c_up", u"width:24px;", u"0 -424px"},
    {u"ico_c_rada", u"width:24px;", u"0 -456px"},        {u"ico_c_lr", u"width:49px;", u"0 -488px"},
    {u"ico_c_ud", u"width:49px;", u"0 -520px"},          {u"ico_c_wasd", u"width:52px; height:30px;", u"0 -588px"},
    {u"ico_c_arrows", u"width:52px;", u"0 -628px"},      {u"ico_full", u"width:24px;", u"0 -674px"},
};

// The grouped rule lists the classes in this order.
constexpr const char16_t* kGroupOrder[] = {
    u"ico_c_mouseleft", u"ico_c_mousescroll", u"ico_c_mousemove", u"ico_c_drag", u"ico_full",
    u"ico_c_alt",       u"ico_c_enter",       u"ico_c_shift",     u"ico_c_ctrl", u"ico_c_tab",
    u"ico_c_end",       u"ico_c_space",       u"ico_c_left",      u"ico_c_right", u"ico_c_up",
    u"ico_c_rada",      u"ico_c_lr",          u"ico_c_ud",        u"ico_c_wasd", u"ico_c_arrows",
};

}  // namespace

std::u16string FlashGameAddress(std::u16string_view swfUrl, std::u16string_view name, std::u16string_view appDir,
                                std::u16string_view base) {
  if (swfUrl.empty()) return std::u16string(appDir) + u"Games\\" + std::u16string(name) + u".swf";
  return ResolveGameAddress(swfUrl, base);
}

std::vector<std::u16string> KeyHelpDocument(std::u16string_view introduce, std::u16string_view appDir) {
  // The closing ")" is kept in `sprite` because each rule below writes "url(" + sprite, which
  // completes the url() before the rest of the background value.
  const std::u16string sprite = SpriteFolder(appDir) + u"/Skin/DefaultSkin/icon_keys.png)";
  std::u16string group;
  // Joins the classes into one selector list such as ".ico_c_mouseleft, .ico_c_mousescroll, ..."
  // in kGroupOrder's order, with the comma added only before the second and later classes.
  for (const char16_t* cls : kGroupOrder) {
    if (!group.empty()) group += u", ";
    group += u".";
    group += cls;
  }
  std::vector<std::u16string> lines = {
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
      u"<html xmlns=\"http://www.w3.org/1999/xhtml\">",
      u" <head> ",
      u" <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
      u"<style type=\"text/css\">",
      u"body {background-color: #b6f4f4;}",
      u"html, body, div, span, p, a, img, ul, ol, li, dl, dt, dd, h1, h2, h3, h4, h5, h6, table, tr, td, form, "
      u"input {margin: 0; padding: 0; border: 0; outline: 0; font-size: 100%; vertical-align: baseline; "
      u"background: transparent; cursor: default;}",
      u"html, body{margin: 0;padding: 0;border: 0;outline: 0; vertical-align: baseline;background: "
      u"transparent;font-size:12px;}",
      u".game_keyboard { margin-bottom:5px; list-style:none; padding-left:10px;}",
      u".game_keyboard ul{ overflow:hidden; zoom:1;}",
      u".game_keyboard li{ float:left; margin:5px 10px 0 0; line-height:30px; height:30px; font-size:12px; "
      u"zoom:1;}",
      u".game_keyboard li span{ float:left; _display:inline;}",
      group + u" {display:block; height:30px; margin-right:5px; text-indent:0; line-height:99em; "
              u"overflow:hidden; background:url(" + sprite + u"  no-repeat;}",
      u".ico_key {display:block; width:24px; height:22px; padding-top:5px; font:bold 9px Verdana; color:#316534; "
      u"text-align:center; background:url(" + sprite + u" 0 -553px no-repeat;}",
  };
  // Each icon's own rule comes after the grouped one and sets just its size and position;
  // ico_c_drag gives ".ico_c_drag {width:23px; background-position:0 -103px;}".
  for (const IconRule& icon : kIcons) {
    lines.push_back(u"." + std::u16string(icon.cls) + u" {" + icon.size + u" background-position:" + icon.offset +
                    u";}");
  }
  lines.insert(lines.end(),
               {u" </style> ", u" </head> ",
                u"<body scroll=\"no\" ondragstart=\"window.event.returnValue=false\" "
                u"oncontextmenu=\"window.event.returnValue=false\" onselectstart=\"event.returnValue=false\">",
                UtfToGb::UrlDecode(ReplaceAll(std::u16string(introduce), u"%20", u" ")), u"</body>", u" </html> "});
  return lines;
}

FlashTabLayout FlashNormalLayout(int width, int height) {
  FlashTabLayout l;
  l.pageWidth = width;
  l.pageHeight = height;
  // At the designed 11880 x 9270 the movie height is 9270 - 780 - 60 - 495 = 7935, so the movie
  // spans 11760 wide from (60, 495) and the toolbar starts at 8430, directly below it.
  const int flashHeight = height - kFlashStripHeight - 60 - 495;
  l.flash = {60, 495, width - 120, flashHeight};
  l.toolbar = {60, flashHeight + 495, width - 120, kFlashStripHeight};
  l.imgRightLeft = width - 120 - 125;
  l.webCloseLeft = width - 730;
  l.webMinLeft = width - 730 - 360;
  l.picUpLeft = width - 120 - 645;
  l.keyHelpWidth = width - 2650;
  return l;
}

FlashTabLayout FlashFullScreenLayout(int width, int height, int toolbarLeft) {
  FlashTabLayout l = FlashNormalLayout(width, height);
  // Everything else stays as in the normal layout; the movie fills all but the bottom strip, and
  // the toolbar spans the full width in that strip.
  l.flash = {0, 0, width, height - kFlashStripHeight};
  l.toolbar = {toolbarLeft, height - kFlashStripHeight, width, kFlashStripHeight};
  l.imgRightLeft = width - 120;
  l.fullScreenBackground = true;
  return l;
}

FlashTabLayout FlashFullScreenOffInStripLayout() {
  const int width = kFlashInStripWidth;
  const int height = kFlashInStripHeight;
  FlashTabLayout l = FlashNormalLayout(width, height);
  // At 11865 x 9195 both the movie height and the toolbar top are 9195 - 1720 = 7475, with the
  // movie starting at the origin.
  l.toolbar = {60, height - 1720, width, kFlashStripHeight};
  l.flash = {0, 0, width, height - 1720};
  return l;
}

void OpenFlashMovie(FlashMoviePort& player, std::u16string_view appDir, const std::u16string& gameAddress) {
  // Both loads target layer 0, the loader first and the game second.
  player.LoadMovie(0, std::u16string(appDir) + u"Games\\2.swf");
  player.LoadMovie(0, gameAddress);
  player.SetPlaying(true);
  player.SetMenu(false);
  player.SetScaleMode(kFlashScaleExactFit);
}

void ReplayFlashMovie(FlashMoviePort& player, std::u16string_view appDir, const std::u16string& gameAddress) {
  player.LoadMovie(0, std::u16string(appDir) + u"Games\\1.swf");
  player.LoadMovie(0, gameAddress);
  player.SetPlaying(true);
}

void ApplyFitMode(FlashMoviePort& player, bool pressed) {
  player.SetScaleMode(pressed ? kFlashScaleShowAll : kFlashScaleExactFit);
}

// Always returns one step. Popped out, the page maximises with the toolbar at 0 or restores with
// it at 60; in the strip, the main window maximises with the page filling it, or restores with the
// in-strip layout. fullScreen_ is set even when it already held `on`.
std::vector<FlashModeStep> FlashTabModes::SetFullScreen(bool on) {
  FlashModeStep step;
  if (on) {
    if (popped_) {
      step.maximisePage = true;
      step.toolbarLeft = 0;
    } else {
      step.mainFullScreenFlag = true;
      step.maximiseMain = true;
      step.pageFillsMain = true;
    }
    step.fullScreenLayout = true;
  } else if (popped_) {
    step.restorePage = true;
    step.toolbarLeft = 60;
  } else {
    // The flag goes back first, so the main window's own resize restores
    // its region and fixed layout.
    step.mainFullScreenFlag = false;
    step.restoreMain = true;
    step.inStripOffLayout = true;
  }
  fullScreen_ = on;
  return {step};
}

std::vector<FlashModeStep> FlashTabModes::PopOut() {
  std::vector<FlashModeStep> steps;
  if (popped_) return steps;
  // Full screen is left first, so the returned list holds the restore step before the release
  // step.
  if (fullScreen_) steps = SetFullScreen(false);
  FlashModeStep release;
  release.releaseFromStrip = true;
  steps.push_back(release);
  popped_ = true;
  return steps;
}

std::optional<int> FlashTabModes::SelectOnClose(bool mainClosing) const {
  if (popped_ || mainClosing) return std::nullopt;
  return 2;
}

std::u16string FullScreenTooltip(bool on) { return on ? u"退出全屏" : u"全屏"; }

}  // namespace zuvo::client
