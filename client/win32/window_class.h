#pragma once
// Registration of the client's own window classes.
#include <windows.h>

namespace zuvo::client {

// Registers the class once per process; true when it is registered. `cursor`
// is a system cursor id (null: the window sets its cursor itself).
[[nodiscard]] bool RegisterClassOnce(const wchar_t* name, WNDPROC proc, const wchar_t* cursor = IDC_ARROW,
                                     HBRUSH background = nullptr);

}  // namespace zuvo::client
