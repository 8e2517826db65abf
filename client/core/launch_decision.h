#pragma once
// What launching a game or opening its page does, decided from the catalogue
// row and the state of the tabs and the player; the Win32 layer carries it out.
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::client {

inline constexpr std::u16string_view kIexplorePath = u"C:\\Program Files\\Internet Explorer\\iexplore.exe";
inline constexpr std::u16string_view kPlayerExeName = u"Pondrix.exe";

struct LaunchRow {
  std::u16string name;       // decoded G_Name
  std::u16string introduce;  // G_Introduce as stored
  std::u16string webUrl;     // W_Url as stored
  int type = 1;              // G_Type
};

struct LaunchAction {
  enum Kind {
    OpenFlashTab,     // tab keyed by the game name (name, introduce, url as stored)
    SelectTab,        // the game's tab is open
    StartProcess,     // commandLine: IE or the player, exe path quoted
    SendToPlayer,     // DDE execute `ddeText` on "Pondrix|PondrixDDE"
    PlayerMissing,    // "Pondrix.exe" is not in the program folder
    NoAddress,        // a web game without an address: nothing starts
    RefusedAddress,   // an address that is no http: or https: page: nothing starts
  } kind = PlayerMissing;
  std::u16string commandLine;
  std::u16string ddeText;
  bool operator==(const LaunchAction&) const = default;
};

struct PlayerState {
  bool exeExists = false;
  bool running = false;  // the executable is open by a running player
};

// appDir ends with "\"; siteBase is the portal base put before a relative
// web-game address.
LaunchAction LaunchPlan(const LaunchRow& row, bool tabOpen, const PlayerState& player, std::u16string_view appDir,
                        std::u16string_view siteBase);

// Web games are pages of the portal: the address handed to the player or to
// Internet Explorer is an absolute http: or https: address (scheme in any
// case, a host after "//"); one without a scheme is put after the portal base
// first. Anything else (file:, a drive or UNC path, javascript:, res:, a
// scheme-relative "//host") gives nullopt, so no local file or share is
// opened from a portal link. Blanks around the address are dropped; blanks,
// quotes and tabs inside it come back percent-encoded (%20 %22 %09), so it is
// one argument on any command line and in a DDE request; any other control
// character refuses it.
std::optional<std::u16string> WebGameAddress(std::u16string_view stored, std::u16string_view siteBase);

// "<path>" quoted for a command line (a path never holds quotes on Windows).
std::u16string QuoteArg(std::u16string_view path);

}  // namespace zuvo::client
