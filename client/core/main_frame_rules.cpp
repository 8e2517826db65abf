/*
 * Window-free helpers for the main frame. They cover splitting the process command line, the
 * strings a second start sends, reading a DDE command, the close rule, tray mouse mapping, the
 * logo path and where the corner pop-up goes.
 */
#include "client/core/main_frame_rules.h"

namespace zuvo::client {

std::u16string CommandLineTail(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  if (i < s.size() && s[i] == u'"') {
    const size_t close = s.find(u'"', i + 1);
    // An unclosed quote swallows the rest, so the tail is empty; "\"C:\a b\x.exe\"  -s" gives
    // "-s".
    i = close == std::u16string_view::npos ? s.size() : close + 1;
  } else {
    while (i < s.size() && s[i] != u' ' && s[i] != u'\t') ++i;
  }
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  return std::u16string(s.substr(i));
}

std::vector<std::string> SecondInstanceCommands(std::string_view tail) {
  std::vector<std::string> commands{"Show", "Count", "ShowTime"};
  // The first three commands always go; the command line only when it is non-empty.
  if (!tail.empty()) commands.push_back("CommandLine=" + std::string(tail));
  return commands;
}

DdeServerAction InterpretDdeCommand(std::string_view command) {
  return command == "Show" ? DdeServerAction::ShowRestore : DdeServerAction::None;
}

CloseAction DecideClose(const std::optional<std::vector<int>>& rows) {
  if (!rows || rows->empty()) return CloseAction::Quit;
  // Only the last Install row decides: {0,1} hides to the tray, {1,0} quits, and an unreadable or
  // empty catalogue quits.
  return rows->back() == 1 ? CloseAction::HideToTray : CloseAction::Quit;
}

TrayAction MapTrayMouse(unsigned m) {
  switch (m) {
    case 0x202: return TrayAction::ShowWindow;
    case 0x204: return TrayAction::Foreground;
    case 0x205: return TrayAction::MainMenu;
    default: return TrayAction::None;
  }
}

std::u16string LogoPath(std::u16string_view appDir) {
  std::u16string p(appDir);
  // An empty appDir gives a path starting at "\".
  if (p.empty() || p.back() != u'\\') p += u'\\';
  p += u"skin\\DefaultSkin\\Ico\\logo.bmp";
  return p;
}

PopupPosition PopupPlacement(int screenWidth, int workAreaBottom, int width, int height) {
  // The pop-up's right edge is on the screen's edge: for a 1920 screen, a work area bottom of 1040
  // and a 250x150 pop-up, the result is (1670, 890).
  return {screenWidth - width, workAreaBottom - height};
}

}  // namespace zuvo::client
