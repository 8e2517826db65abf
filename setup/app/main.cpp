#include <windows.h>

#include "setup/app/setup_program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return zuvo::setup::RunSetupProgram(); }
