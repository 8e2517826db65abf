#pragma once
// The player's event log for tests: lines go to the file named by
// ZUVO_PLAYER_EVENT_LOG, when set (not ZUVO_EVENT_LOG, which the client's
// environment would hand down to the player it starts).
#include <string>

namespace zuvo::player {

void LogPlayerEvent(const std::wstring& line);

}  // namespace zuvo::player
