#pragma once
// Progress callbacks run on the UI thread while chunks are copied, so they
// let the queue's messages through and the windows repaint.
#include "setup/payload/progress.h"

namespace zuvo::setup {

// Dispatches every waiting message. A WM_QUIT is put back for the real loop
// and reported (true).
bool PumpMessages();

// The callback, followed by a pump.
ProgressCallback PumpingProgress(ProgressCallback callback);

}  // namespace zuvo::setup
