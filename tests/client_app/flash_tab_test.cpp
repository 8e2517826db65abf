/*
 * Tests the Flash game tab's logic without a real player or window. It covers where a game's movie
 * is loaded from, the generated key-help HTML page, twip layouts for the strip, full-screen and
 * popped-out states, the player call sequences and the mode transitions. A fake FlashMoviePort
 * records each call as a string, so order and arguments can be compared exactly. FlashTabModes
 * keeps state between calls, so its expectations depend on the order in which SetFullScreen,
 * PopOut and SelectOnClose are called.
 */
#include "client/core/flash_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

TEST(FlashTab, GameAddress) {
  const std::u16string dir = u"C:\\Zuvo\\";
  const std::u16string base = u"http://127.0.0.1:8765/";
  // An empty address falls back to the Games folder under the install directory, plus the name and
  // .swf. An http or https address in any letter case passes through untouched with its query, and
  // a path starting with / is appended to the local base.
  EXPECT_EQ(FlashGameAddress(u"", u"方块消除", dir, base), u"C:\\Zuvo\\Games\\方块消除.swf");
  EXPECT_EQ(FlashGameAddress(u"HTTP://h/a.swf?Zuvo", u"x", dir, base), u"HTTP://h/a.swf?Zuvo");
  EXPECT_EQ(FlashGameAddress(u"Https://h/a.swf", u"x", dir, base), u"Https://h/a.swf");
  EXPECT_EQ(FlashGameAddress(u"/tarnel/swf/a.swf", u"x", dir, base), base + u"/tarnel/swf/a.swf");
}

TEST(FlashTab, KeyHelpDocument) {
  const std::vector<std::u16string> doc = KeyHelpDocument(u"a%20b%E4%B8%AD", u"C:\\Program Files\\Zuvo\\");
  // The page is checked by line index, so adding or removing a line shifts every index below it.
  ASSERT_EQ(doc.size(), 40u);
  EXPECT_EQ(doc[0], u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  EXPECT_EQ(doc[2], u" <head> ");
  EXPECT_EQ(doc[5], u"body {background-color: #b6f4f4;}");
  // The grouped icon rule: twenty classes, the sprite as a "/" path.
  const std::u16string& group = doc[12];
  EXPECT_EQ(group.rfind(u".ico_c_mouseleft, .ico_c_mousescroll, .ico_c_mousemove, .ico_c_drag, .ico_full, ", 0), 0u);
  const std::u16string tail = u"background:url(C:/Program Files/Zuvo/Skin/DefaultSkin/icon_keys.png)  no-repeat;}";
  EXPECT_EQ(group.substr(group.size() - tail.size()), tail);
  EXPECT_NE(doc[13].find(u"icon_keys.png) 0 -553px"), std::u16string::npos);
  EXPECT_EQ(doc[14], u".ico_c_mouseleft {width:18px; background-position:0 2px;}");
  EXPECT_EQ(doc[31], u".ico_c_wasd {width:52px; height:30px; background-position:0 -588px;}");
  EXPECT_EQ(doc[33], u".ico_full {width:24px; background-position:0 -674px;}");
  EXPECT_EQ(doc[34], u" </style> ");
  EXPECT_EQ(doc[35], u" </head> ");
  EXPECT_EQ(doc[36].rfind(u"<body scroll=\"no\"", 0), 0u);
  // The first argument is percent-decoded as UTF-8 into the body text: %20 becomes a space and the
  // three following bytes become one character.
  EXPECT_EQ(doc[37], u"a b中");
  EXPECT_EQ(doc[38], u"</body>");
  EXPECT_EQ(doc[39], u" </html> ");
  // No backslash may remain in any line, which is why the install directory appears with / in the
  // sprite URL; a failing line is printed as UTF-8.
  for (const std::u16string& line : doc) EXPECT_EQ(line.find(u'\\'), std::u16string::npos) << Utf16ToUtf8(line);
}

TEST(FlashTab, Layouts) {
  struct Case {
    const char* what;
    FlashTabLayout layout;
    TwipRect flash, toolbar;
    int imgRight, picUp, keyHelp;
  };
  // Normal layouts follow from the page size. For 11880 by 9270: flash width is 11880-120 = 11760,
  // flash height is 9270-1335 = 7935, and the toolbar top is 495+7935 = 8430. The image right is
  // 11880-245, picture up is 11880-765 and key help is 11880-2650. Full screen uses the whole page
  // width and puts the toolbar 780 up from the bottom, at the given left offset.
  const Case cases[] = {
      {"designed", FlashNormalLayout(11880, 9270), {60, 495, 11760, 7935}, {60, 8430, 11760, 780}, 11635, 11115, 9230},
      {"in the strip", FlashNormalLayout(11865, 8250), {60, 495, 11745, 6915}, {60, 7410, 11745, 780}, 11620, 11100,
       9215},
      {"full screen on", FlashFullScreenLayout(15360, 11520, 60), {0, 0, 15360, 10740}, {60, 10740, 15360, 780},
       15240, 14595, 12710},
      {"full screen off", FlashFullScreenOffInStripLayout(), {0, 0, 11865, 7475}, {60, 7475, 11865, 780}, 11620,
       11100, 9215},
      {"popped out", FlashNormalLayout(10500, 9200), {60, 495, 10380, 7865}, {60, 8360, 10380, 780}, 10255, 9735,
       7850},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.layout.flash, c.flash);
    EXPECT_EQ(c.layout.toolbar, c.toolbar);
    EXPECT_EQ(c.layout.imgRightLeft, c.imgRight);
    EXPECT_EQ(c.layout.picUpLeft, c.picUp);
    EXPECT_EQ(c.layout.keyHelpWidth, c.keyHelp);
  }
  EXPECT_EQ(FlashNormalLayout(11880, 9270).webCloseLeft, 11150);
  EXPECT_EQ(FlashNormalLayout(11880, 9270).webMinLeft, 10790);
  EXPECT_TRUE(FlashFullScreenLayout(15360, 11520, 0).fullScreenBackground);
  EXPECT_EQ(FlashFullScreenLayout(15360, 11520, 0).toolbar.left, 0);
  EXPECT_EQ(FlashFullScreenOffInStripLayout().pageWidth, 11865);
  EXPECT_EQ(FlashFullScreenOffInStripLayout().pageHeight, 9195);
}

struct FakePlayer : FlashMoviePort {
  std::vector<std::u16string> calls;
  void LoadMovie(int layer, const std::u16string& url) override {
    // The layer is written as a single character via u'0' + layer, so only layers 0 to 9 print as
    // digits.
    calls.push_back(u"LoadMovie " + std::u16string(1, u'0' + layer) + u"|" + url);
  }
  void SetPlaying(bool p) override { calls.push_back(p ? u"Playing 1" : u"Playing 0"); }
  void SetMenu(bool m) override { calls.push_back(m ? u"Menu 1" : u"Menu 0"); }
  void SetScaleMode(int mode) override { calls.push_back(u"ScaleMode " + std::u16string(1, u'0' + mode)); }
};

TEST(FlashTab, PlayerCalls) {
  const std::u16string game = u"C:\\Zuvo\\Games\\方块消除.swf";
  FakePlayer open;
  OpenFlashMovie(open, u"C:\\Zuvo\\", game);
  // Opening loads 2.swf and then the game on layer 0, starts playback, hides the menu and sets
  // scale mode 2; replaying loads 1.swf first and only restarts playback.
  EXPECT_EQ(open.calls, (std::vector<std::u16string>{u"LoadMovie 0|C:\\Zuvo\\Games\\2.swf", u"LoadMovie 0|" + game,
                                                     u"Playing 1", u"Menu 0", u"ScaleMode 2"}));
  FakePlayer replay;
  ReplayFlashMovie(replay, u"C:\\Zuvo\\", game);
  EXPECT_EQ(replay.calls, (std::vector<std::u16string>{u"LoadMovie 0|C:\\Zuvo\\Games\\1.swf", u"LoadMovie 0|" + game,
                                                       u"Playing 1"}));
  FakePlayer fit;
  ApplyFitMode(fit, true);
  ApplyFitMode(fit, false);
  EXPECT_EQ(fit.calls, (std::vector<std::u16string>{u"ScaleMode 0", u"ScaleMode 2"}));
}

TEST(FlashTab, FullScreenAndPopOut) {
  FlashTabModes modes;
  std::vector<FlashModeStep> steps = modes.SetFullScreen(true);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].mainFullScreenFlag, std::optional<bool>(true));
  EXPECT_TRUE(steps[0].maximiseMain && steps[0].pageFillsMain && steps[0].fullScreenLayout);
  EXPECT_EQ(FullScreenTooltip(modes.fullScreen()), u"退出全屏");

  // Popping out from full screen leaves it first, in the strip.
  steps = modes.PopOut();
  // The steps are applied in order: the first leaves full screen with the strip-off layout, and
  // the second releases the page from the strip.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].mainFullScreenFlag, std::optional<bool>(false));
  EXPECT_TRUE(steps[0].restoreMain && steps[0].inStripOffLayout);
  EXPECT_TRUE(steps[1].releaseFromStrip);
  EXPECT_TRUE(modes.popped());
  EXPECT_FALSE(modes.fullScreen());
  EXPECT_TRUE(modes.PopOut().empty());  // never twice

  // Popped out, full screen is the page's own window; the main window is untouched.
  steps = modes.SetFullScreen(true);
  EXPECT_FALSE(steps[0].mainFullScreenFlag.has_value());
  EXPECT_TRUE(steps[0].maximisePage);
  EXPECT_EQ(steps[0].toolbarLeft, std::optional<int>(0));
  steps = modes.SetFullScreen(false);
  EXPECT_TRUE(steps[0].restorePage);
  EXPECT_EQ(steps[0].toolbarLeft, std::optional<int>(60));
  EXPECT_FALSE(steps[0].inStripOffLayout);
}

TEST(FlashTab, ClosingSelectsFindGamesOnlyFromTheStrip) {
  FlashTabModes inStrip;
  // In the strip, closing with false yields 2 and closing with true yields nothing; once popped
  // out, closing with false yields nothing too.
  EXPECT_EQ(inStrip.SelectOnClose(false), std::optional<int>(2));
  EXPECT_EQ(inStrip.SelectOnClose(true), std::nullopt);
  FlashTabModes popped;
  popped.PopOut();
  EXPECT_EQ(popped.SelectOnClose(false), std::nullopt);
}

}  // namespace
}  // namespace zuvo::client
