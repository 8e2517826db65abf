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
// Our Pondrix.exe has a process (it may still be starting).
bool PlayerProcessExists();
// Its file is in use, its process exists or it answers: a player runs or is
// starting, so a game goes to it rather than to a second player.
bool PlayerRunningOrStarting(const std::wstring& playerExe);
// Sends the address as UTF-8 and lets the player come to the front. While
// our player process exists but does not answer yet, retries for up to 5 s
// with the message loop running. False: no player took it.
[[nodiscard]] bool SendToPlayer(const std::u16string& url);
// Ends the players whose image is "Pondrix.exe" in our program folder.
int EndOurPlayers();

}  // namespace zuvo::client
