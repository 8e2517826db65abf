#pragma once
// The client's small forms, reached from the main window and its menu.
#include <windows.h>

namespace zuvo::client {

class MainFrm;

// Install: modal settings dialog; re-enables TimerRight when it closes.
void ShowSettingsDialog(MainFrm& main);
// About: modal; re-enables TimerRight when it closes.
void ShowAboutBox(MainFrm& main);
// FUpload: invisible update check; tells the outcome in a message box.
void StartUpdateCheck(MainFrm& main);
// RightRada: the corner pop-up, shown once without taking the focus.
void ShowCornerPopup(MainFrm& main);
void CloseCornerPopup();

// U_Login: modal over the main window. U_Regedit: modal, or modeless owned by
// the main window. One of each at a time: opening an open one brings it up.
void ShowLoginDialog(MainFrm& main);
void ShowRegisterDialog(MainFrm& main, bool modal);
enum class AccountDialogKind { kLogin, kRegisterModal, kRegisterModeless };
// Opens the dialog once the current event has returned.
void OpenAccountDialogSoon(AccountDialogKind kind);
// Enter and Tab for an open account dialog; true when the message was used.
bool RouteAccountDialogKey(MSG& msg);

}  // namespace zuvo::client
