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

// InitSettings for a program folder: its override file and this process's
// environment.
Settings LoadSettingsFor(const std::u16string& programFolder);

// LoadSettingsFor(ProgramFolder()): what the start procedure calls.
Settings LoadProcessSettings();

}  // namespace zuvo::client
