/*
 * Closing a main dialog turns the main window's pop-up timer back on.
 */
#include "client/win32/windows/main_dialog.h"

#include "client/win32/windows/main_frm.h"

namespace zuvo::client {

void TimerRightBackOn(MainFrm& main) { main.EnableTimerRight(true); }

void MainDialog::OnClosed() { TimerRightBackOn(main_); }

}  // namespace zuvo::client
