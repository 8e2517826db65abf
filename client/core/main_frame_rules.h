#pragma once
// The main window's decisions that need no window: the single-instance DDE
// strings, the close-to-tray rule, the tray mouse mapping, the drag test, the
// logo path, the fixed layout and the corner pop-up placement.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::client {

inline constexpr int kMainWidth = 801;
inline constexpr int kMainHeight = 589;
inline constexpr unsigned kTrayCallbackMessage = 0x47B;  // WM_USER + 123
inline constexpr unsigned kPopupDelayMs = 5000;
inline constexpr unsigned kPopupLifeMs = 15000;
inline constexpr const char* kDdeService = "Tarnel";
inline constexpr const char* kDdeTopic = "FormTarnel";

struct LayoutRect { int x, y, width, height; };
inline constexpr LayoutRect kTabStripRect{45, 8, 660, 25};
inline constexpr LayoutRect kPageContainerRect{4, 34, 791, 550};

// The command line after the program's own name (quoted or not), leading blanks removed.
std::u16string CommandLineTail(std::u16string_view fullCommandLine);

// What a second start sends, one conversation each.
std::vector<std::string> SecondInstanceCommands(std::string_view commandLineTail);

enum class DdeServerAction { None, ShowRestore };
// Every string is accepted; only an exact "Show" shows the window.
DdeServerAction InterpretDdeCommand(std::string_view command);

enum class CloseAction { HideToTray, Quit };
// rows: column 0 of every Install row, or nullopt when the catalogue could not be read.
CloseAction DecideClose(const std::optional<std::vector<int>>& installRows);

enum class TrayAction { None, ShowWindow, Foreground, MainMenu };
TrayAction MapTrayMouse(unsigned mouseMessage);

inline bool ShouldDrag(bool leftButton, int y) { return leftButton && y <= 20; }

// appDir + "\" unless it ends with one + "skin\DefaultSkin\Ico\logo.bmp".
std::u16string LogoPath(std::u16string_view appDir);

struct PopupPosition { int left, top; };
// Left = screen width - width, bottom on the work area's bottom (pixels).
PopupPosition PopupPlacement(int screenWidth, int workAreaBottom, int width, int height);

}  // namespace zuvo::client
