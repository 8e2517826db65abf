/*
 * Registers the probe message once by name, so every window in the process gets the same id, and
 * sends one probe only when the test variable asks for it.
 */
#include "client/win32/services/chain_probe.h"

#include <string>

#include "client/win32/services/launch_process.h"

namespace zuvo::client {

UINT ChainProbeMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"Zuvo.ProcedureChainProbe");
  return message;
}

void NoteChainProbe(const wchar_t* link) { LogEvent(std::wstring(L"chain ") + link); }

void ProbeChainIfAsked(HWND hwnd) {
  wchar_t value[4] = {};
  // The call returns the value's length, so only a one-character value "1" passes; a longer value
  // returns a larger size and is refused.
  if (::GetEnvironmentVariableW(L"ZUVO_PROBE_CHAIN", value, 4) != 1 || value[0] != L'1') return;
  ::SendMessageW(hwnd, ChainProbeMessage(), 0, 0);
}

}  // namespace zuvo::client
