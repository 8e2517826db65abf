#include <windows.h>

#include "platform/flash/flash_player.h"

namespace zuvo::flash {

std::unique_ptr<IFlashPlayer> CreateFlashPlayer(HWND parent, const FlashPlayerOptions& options) {
  wchar_t engine[32] = {};
  GetEnvironmentVariableW(L"ZUVO_FLASH_ENGINE", engine, 32);
  if (lstrcmpiW(engine, L"standin") != 0) {
    if (auto player = CreatePlatformFlashPlayer(parent, options)) return player;
  }
  return CreateStandInFlashPlayer(parent, options);
}

}  // namespace zuvo::flash
