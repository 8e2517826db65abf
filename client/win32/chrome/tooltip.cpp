#include "client/win32/chrome/tooltip.h"

#include <commctrl.h>

#include "common/win32/quick_close.h"

namespace zuvo::client {

clsTooltip::clsTooltip() {
  hwnd_ = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // A click on a tool hides its tip at once: without the wait for the display.
  HideWithoutWait(hwnd_);
}

clsTooltip::~clsTooltip() {
  // A tip may be showing (the pointer rests on its tool): no wait for it.
  if (hwnd_) DestroyTopLevelNow(hwnd_);
}

void clsTooltip::AddTool_ForRect(HWND hWndParent, UINT_PTR uID, const RECT& pRect, const std::wstring& sTip) {
  if (!hwnd_) return;
  std::wstring text = sTip;  // the tooltip copies the text
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE;
  ti.uFlags = TTF_SUBCLASS;
  ti.hwnd = hWndParent;
  ti.uId = uID;
  ti.rect = pRect;
  ti.hinst = ::GetModuleHandleW(nullptr);
  ti.lpszText = text.data();
  ::SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void clsTooltip::AddTool_ForWindow(HWND hWndParent, HWND control, const std::wstring& sTip) {
  if (!hwnd_) return;
  std::wstring text = sTip;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE;
  ti.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
  ti.hwnd = hWndParent;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.hinst = ::GetModuleHandleW(nullptr);
  ti.lpszText = text.data();
  ::SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void clsTooltip::RemoveTools(HWND owner) {
  if (!hwnd_) return;
  // Deleting shifts the indexes down: walk from the last tool.
  for (LRESULT i = ::SendMessageW(hwnd_, TTM_GETTOOLCOUNT, 0, 0) - 1; i >= 0; --i) {
    wchar_t text[256] = L"";  // the control copies the tip here
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V1_SIZE;
    ti.lpszText = text;
    if (!::SendMessageW(hwnd_, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti))) continue;
    if (ti.hwnd != owner) continue;
    TOOLINFOW del{};
    del.cbSize = TTTOOLINFOW_V1_SIZE;
    del.hwnd = ti.hwnd;
    del.uId = ti.uId;
    ::SendMessageW(hwnd_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&del));
  }
}

}  // namespace zuvo::client
