#pragma once
// Base of the library's windowed controls: registers a class once, keeps the
// C++ object in the window, routes messages to HandleMessage and keeps no
// exception from crossing the window procedure.
#include <windows.h>

#include <string>

#include "controls/core/event.h"

namespace ctl {

class ControlWindow {
 public:
  ControlWindow() = default;
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;
  virtual ~ControlWindow();

  HWND Handle() const { return hwnd_; }
  Liveness::Watch Watch() const { return alive_.watch(); }

 protected:
  // Creates the child window of class `className` (registered on first use,
  // with CS_DBLCLKS, `classStyle` and no background brush).
  [[nodiscard]] bool CreateControl(const wchar_t* className, HWND parent, int x, int y, int w, int h,
                                   DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0, UINT classStyle = 0);
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam) { return ::DefWindowProcW(hwnd_, msg, wParam, lParam); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  Liveness alive_;
};

// The folder of the running program with a trailing backslash.
std::wstring ProgramFolder();
// Converts the portable UTF-16 type to the Win32 wide string.
std::wstring Wide(const std::u16string& s);

}  // namespace ctl
