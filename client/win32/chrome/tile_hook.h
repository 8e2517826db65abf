#pragma once
// The tile window hook: every message of the hooked window goes to its target
// (window property "MsgTarget"), which passes it on to the previous procedure
// (property "OldWndProc") itself. A target that throws gets 0 as the result.
#include <windows.h>

namespace zuvo::client {

class clsWndMsg {
 public:
  virtual LRESULT Message(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~clsWndMsg() = default;
};

// mdlSubClass.Hook: the target must outlive the window.
void HookTileWindow(HWND hwnd, clsWndMsg* target);
// The procedure that was in place before the hook.
LRESULT CallOldTileProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace zuvo::client
