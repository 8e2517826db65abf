#pragma once
// Registration of the client's own window classes.
#include <windows.h>

namespace zuvo::client {

// Registers the class once per process; true when it is registered. `cursor`
// is a system cursor id (null: the window sets its cursor itself).
[[nodiscard]] bool RegisterClassOnce(const wchar_t* name, WNDPROC proc, const wchar_t* cursor = IDC_ARROW,
                                     HBRUSH background = nullptr);

// The object a window was created for (CreateWindowEx's last argument), kept
// with the window from WM_NCCREATE on; null before and for other windows.
template <typename T>
T* CreatedFor(HWND hwnd, UINT msg, LPARAM lParam) {
  if (msg == WM_NCCREATE)
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  return reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace zuvo::client
