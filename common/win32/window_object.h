#pragma once
// The object a window procedure serves: the pointer passed as CreateWindowEx's
// last argument, kept in GWLP_USERDATA from WM_NCCREATE on. Null for the few
// messages before WM_NCCREATE and after the owner clears the slot.
#include <windows.h>

namespace zuvo {

template <typename T>
T* WindowObject(HWND hwnd, UINT msg, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace zuvo
