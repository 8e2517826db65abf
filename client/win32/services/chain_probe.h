#pragma once
// A test hook for window-procedure chains: a registered message that each
// link notes in the event log ("chain <link>") as it passes the message on,
// so a test reads the order in which the links see a message.
#include <windows.h>

namespace zuvo::client {

UINT ChainProbeMessage();
void NoteChainProbe(const wchar_t* link);
// Sends one probe to the window when ZUVO_PROBE_CHAIN is "1" (tests only).
void ProbeChainIfAsked(HWND hwnd);

}  // namespace zuvo::client
