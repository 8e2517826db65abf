#pragma once
// The owner-drawn pop-up menus: the hook on an owner window (property
// "OrigProcAddr") that measures and draws the items and dispatches commands,
// and the two menu builders.
#include <windows.h>

#include "client/core/menu_model.h"

namespace zuvo::client {

class IMenuCommandSink {
 public:
  virtual void RunMenuCommand(MenuCommand command) = 0;

 protected:
  ~IMenuCommandSink() = default;
};

void SetMenuCommandSink(IMenuCommandSink* sink);
// Icons for the slots of MenuIcon (not owned; the main window keeps them).
void SetMenuIcon(MenuIcon slot, HICON icon);

// Installs the menu procedure once per window; WM_DESTROY undoes it.
void HookMenuOwner(HWND owner);
bool IsMenuOwnerHooked(HWND owner);

void ShowMainMenu(HWND owner);
void ShowGameMenu(HWND owner);

const MenuRegistry& Menus();

}  // namespace zuvo::client
