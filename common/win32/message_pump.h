#pragma once
// Runs this thread's message loop while waiting for something that arrives
// through it (a posted event, a page load, a worker's message).
#include <windows.h>

namespace zuvo {

// Dispatches messages until done() holds (true) or timeoutMs has passed
// (false), sleeping at most sliceMs at a time while no input is waiting.
template <typename F>
bool PumpMessagesUntil(F&& done, DWORD timeoutMs, DWORD sliceMs = 20) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, sliceMs, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return true;
}

}  // namespace zuvo
