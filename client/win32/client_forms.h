#pragma once
// The client's small forms, reached from the main window and its menu.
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

}  // namespace zuvo::client
