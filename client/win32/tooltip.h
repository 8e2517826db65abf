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
  HWND hWnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace zuvo::client
