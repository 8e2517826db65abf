/*
 * Tests the main window's pure rules. They cover the command list a second instance sends, how the
 * program path is cut from a command line, and which DDE command the server acts on. They also
 * cover when closing hides to the tray, how tray mouse codes map to actions, the drag threshold,
 * the logo path and where the pop-up is placed.
 */
#include "client/core/main_frame_rules.h"

#include <gtest/gtest.h>

using namespace zuvo::client;

TEST(MainFrameRules, SecondInstanceCommands) {
  // CommandLine= is appended only when the tail is not empty.
  EXPECT_EQ(SecondInstanceCommands(""), (std::vector<std::string>{"Show", "Count", "ShowTime"}));
  EXPECT_EQ(SecondInstanceCommands("a b"), (std::vector<std::string>{"Show", "Count", "ShowTime", "CommandLine=a b"}));
}

TEST(MainFrameRules, CommandLineTail) {
  // The quoted or unquoted program path and the blanks after it are removed; nothing remains when
  // no arguments follow.
  EXPECT_EQ(CommandLineTail(u"\"C:\\Program Files\\Zuvo\\Zuvo.exe\" a b"), u"a b");
  EXPECT_EQ(CommandLineTail(u"\"C:\\Program Files\\Zuvo\\Zuvo.exe\""), u"");
  EXPECT_EQ(CommandLineTail(u"Zuvo.exe  x"), u"x");
  EXPECT_EQ(CommandLineTail(u"Zuvo.exe"), u"");
}

// Only the exact, case-sensitive text Show restores the window; every other command is ignored.
TEST(MainFrameRules, ServerAcceptsAllShowsOnExactShow) {
  EXPECT_EQ(InterpretDdeCommand("Show"), DdeServerAction::ShowRestore);
  for (const char* s : {"show", "SHOW", "Count", "ShowTime", "CommandLine=x", ""})
    EXPECT_EQ(InterpretDdeCommand(s), DdeServerAction::None) << s;
}

// Hiding to the tray needs the first value to be 1. An empty list, a missing list or any other
// first value quits, whatever follows.
TEST(MainFrameRules, CloseDecision) {
  using V = std::vector<int>;
  EXPECT_EQ(DecideClose(V{1}), CloseAction::HideToTray);
  EXPECT_EQ(DecideClose(V{0}), CloseAction::Quit);
  EXPECT_EQ(DecideClose(V{}), CloseAction::Quit);
  EXPECT_EQ(DecideClose(V{0, 1}), CloseAction::HideToTray);
  EXPECT_EQ(DecideClose(V{1, 0}), CloseAction::Quit);
  EXPECT_EQ(DecideClose(V{2}), CloseAction::Quit);
  EXPECT_EQ(DecideClose(std::nullopt), CloseAction::Quit);
}

TEST(MainFrameRules, TrayDragLogoPopup) {
  EXPECT_EQ(MapTrayMouse(0x202), TrayAction::ShowWindow);
  EXPECT_EQ(MapTrayMouse(0x204), TrayAction::Foreground);
  EXPECT_EQ(MapTrayMouse(0x205), TrayAction::MainMenu);
  EXPECT_EQ(MapTrayMouse(0x201), TrayAction::None);
  // Dragging starts at distances up to 20 inclusive, and only when the first flag is set.
  EXPECT_TRUE(ShouldDrag(true, 20));
  EXPECT_FALSE(ShouldDrag(true, 21));
  EXPECT_FALSE(ShouldDrag(false, 5));
  // A trailing backslash on the folder is not doubled.
  EXPECT_EQ(LogoPath(u"C:\\Z"), u"C:\\Z\\skin\\DefaultSkin\\Ico\\logo.bmp");
  EXPECT_EQ(LogoPath(u"C:\\Z\\"), u"C:\\Z\\skin\\DefaultSkin\\Ico\\logo.bmp");
  // The pop-up's bottom right corner meets the given size: left is 1024-310=714 and top is
  // 738-200=538. The left edge does not depend on the height argument.
  const auto p = PopupPlacement(1024, 738, 310, 200);
  EXPECT_EQ(p.left + 310, 1024);
  EXPECT_EQ(p.top + 200, 738);
  // A right-hand taskbar does not move the pop-up off the screen edge.
  EXPECT_EQ(PopupPlacement(1024, 768, 310, 200).left, 714);
}
