#pragma once
// The start procedure's settings from the running process: the program folder
// of the executable and the portal override (environment variable
// ZUVO_PORTAL_URL, else the first line of "portal.url" beside the program).
#include <string>

#include "client/core/settings.h"

namespace zuvo::client {

// The folder of the running executable, without a final "\" except at a
// drive root ("C:\").
std::u16string ProgramFolder();

// InitSettings over this process's program folder, environment and file.
Settings LoadProcessSettings();

}  // namespace zuvo::client
