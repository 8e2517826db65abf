#pragma once
// Setup's program body: elevation, the re-launch from TEMP, loading, the
// direct install and the finish actions. One handler turns every failure
// into one message box and an exit code.
namespace zuvo::setup {

int RunSetupProgram();

}  // namespace zuvo::setup
