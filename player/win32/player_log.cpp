#include "player/win32/player_log.h"

#include "common/win32/test_log.h"

namespace zuvo::player {

void LogPlayerEvent(const std::wstring& line) { AppendUtf8Line(L"ZUVO_PLAYER_EVENT_LOG", line); }

}  // namespace zuvo::player
