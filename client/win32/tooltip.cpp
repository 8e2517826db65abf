/*
 * Wraps one tooltip control that is created with no owner and destroyed with the object; rectangle
 * tools of owner windows are added to it.
 */
#include "client/win32/tooltip.h"

#include <commctrl.h>

namespace zuvo::client {

clsTooltip::clsTooltip() {
  hwnd_ = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

clsTooltip::~clsTooltip() {
  if (hwnd_) ::DestroyWindow(hwnd_);
}

void clsTooltip::AddTool_ForRect(HWND hWndParent, UINT_PTR uID, const RECT& pRect, const std::wstring& sTip) {
  if (!hwnd_) return;
  std::wstring text = sTip;  // the tooltip copies the text
  TOOLINFOW ti{};
  // The version-1 size needs none of the newer common-controls fields, and TTF_SUBCLASS lets the
  // tooltip read the owner's mouse messages itself.
  ti.cbSize = TTTOOLINFOW_V1_SIZE;
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = hWndParent;
  ti.uId = uID;
  ti.rect = pRect;
  ti.hinst = ::GetModuleHandleW(nullptr);
  ti.lpszText = text.data();
  ::SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace zuvo::client
