#pragma once
// The client's side of starting the player: by DDE when it runs, and the end
// of our players at quit. The general helpers (command lines, test logs) are
// shared with the other programs in common/win32.
#include <windows.h>

#include <string>

#include "common/win32/process_launch.h"
#include "common/win32/test_log.h"

namespace zuvo::client {

// A DDE server answers on "Pondrix|PondrixDDE".
bool PlayerAnswers();
[[nodiscard]] bool SendToPlayer(const std::string& text);
// Ends the players whose image is "Pondrix.exe" in our program folder.
int EndOurPlayers();

}  // namespace zuvo::client
