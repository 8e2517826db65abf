#pragma once
// Setup's exit codes. The launcher returns its elevated child's code.
namespace zuvo::setup {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUnexpected = 1;
inline constexpr int kExitDamagedPackage = 2;   // as the payload probe has it
inline constexpr int kExitAborted = 3;          // a volume never came
inline constexpr int kExitInstallFailed = 4;    // a refused target, a file that cannot be written
inline constexpr int kExitElevationRefused = 5;
inline constexpr int kExitAnotherSetup = 6;       // another Setup of the product runs; nothing was made
inline constexpr int kExitRelaunchFailed = 7;   // the copy to TEMP or its start failed
inline constexpr int kExitCancelled = 8;        // the wizard was closed before the install

}  // namespace zuvo::setup
