/*
 * Subclasses a window by storing a target object and the previous window procedure as window
 * properties, then installing MsgWndProc in place of the old procedure. The target's Message
 * method sees every message and reaches the old procedure through CallOldTileProc.
 */
#include "client/win32/chrome/tile_hook.h"

namespace zuvo::client {

namespace {
constexpr wchar_t kTargetProp[] = L"MsgTarget";
constexpr wchar_t kOldProp[] = L"OldWndProc";

LRESULT CALLBACK MsgWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* target = reinterpret_cast<clsWndMsg*>(::GetPropW(hwnd, kTargetProp));
  // Without a target property, the message goes straight to the old procedure.
  if (!target) return CallOldTileProc(hwnd, msg, wParam, lParam);
  try {
    return target->Message(hwnd, msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}
}  // namespace

void HookTileWindow(HWND hwnd, clsWndMsg* target) {
  ::SetPropW(hwnd, kTargetProp, reinterpret_cast<HANDLE>(target));
  ::SetPropW(hwnd, kOldProp, reinterpret_cast<HANDLE>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)));
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MsgWndProc));
}

LRESULT CallOldTileProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kOldProp));
  if (!old) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  // At WM_NCDESTROY the old procedure is put back and both properties are removed before the final
  // call, so neither property outlives the window.
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    ::RemovePropW(hwnd, kTargetProp);
    ::RemovePropW(hwnd, kOldProp);
  }
  return ::CallWindowProcW(old, hwnd, msg, wParam, lParam);
}

}  // namespace zuvo::client
