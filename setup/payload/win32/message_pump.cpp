/*
 * Drains the thread's message queue and wraps progress callbacks so that every report is followed
 * by a drain.
 */
#include "setup/payload/win32/message_pump.h"

#include <windows.h>

namespace zuvo::setup {

bool PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return true;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return false;
}

ProgressCallback PumpingProgress(ProgressCallback callback) {
  return [callback = std::move(callback)](const std::u16string& name, std::int64_t total, std::int64_t done) {
    if (callback) callback(name, total, done);
    // Pumps even when the callback is empty; the quit result is dropped here, so only the re-post
    // remains.
    PumpMessages();
  };
}

}  // namespace zuvo::setup
