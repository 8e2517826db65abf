#pragma once
// Setup's program body: elevation, the re-launch from TEMP, loading, the
// direct install and the finish actions. One handler turns every failure
// into one message box and an exit code.
#include "setup/install/win32/install_wizard.h"

namespace zuvo::setup {

// The shipped Setup passes no hooks; the test build of the stub reads them
// from its environment.
int RunSetupProgram(const InstallTestHooks& hooks = {});

}  // namespace zuvo::setup
