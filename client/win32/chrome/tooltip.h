#pragma once
// clsTooltip: one system tooltip window (always tip) with rectangular tools
// of an owner window; the tooltip watches the owner's mouse itself.
#include <windows.h>

#include <string>

namespace zuvo::client {

class clsTooltip {
 public:
  clsTooltip();
  ~clsTooltip();
  clsTooltip(const clsTooltip&) = delete;
  clsTooltip& operator=(const clsTooltip&) = delete;

  // Adds a tool over pRect (owner's client coordinates) with its tip text.
  void AddTool_ForRect(HWND hWndParent, UINT_PTR uID, const RECT& pRect, const std::wstring& sTip);
  // Adds `control` (a child of hWndParent) as a tool of its own: the tip
  // shows over the control's whole window, and hWndParent is told (TTN_SHOW).
  void AddTool_ForWindow(HWND hWndParent, HWND control, const std::wstring& sTip);
  // Removes every tool laid over `owner`.
  void RemoveTools(HWND owner);
  HWND hWnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace zuvo::client
