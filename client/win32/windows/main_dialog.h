#pragma once
// A modal dialog of the main window (About, settings). The main window's
// corner pop-up timer is off while it is open and comes on again when it
// closes, or when it fails to load.
#include <memory>

#include "client/win32/windows/form_window.h"

namespace zuvo::client {

class MainFrm;

class MainDialog : public FormWindow {
 public:
  explicit MainDialog(MainFrm& main) : main_(main) {}
  [[nodiscard]] virtual bool Load() = 0;

 protected:
  void OnClosed() override;
  MainFrm& main_;
};

void TimerRightBackOn(MainFrm& main);

template <class Dialog>
void RunMainDialog(MainFrm& main) {
  auto dialog = std::make_unique<Dialog>(main);
  if (!dialog->Load()) {
    TimerRightBackOn(main);
    return;
  }
  dialog->RunModal();
}

}  // namespace zuvo::client
