/*
 * Ties a Win32 window to a ControlWindow object. CreateControl registers each class name once and
 * creates the window, Proc finds the object for each message and calls its HandleMessage, and the
 * destructor destroys the window. ProgramFolder and Wide are small helpers for paths and strings.
 */
#include "controls/win32/control_window.h"

#include <set>

#include "window_object.h"

namespace ctl {

ControlWindow::~ControlWindow() {
  if (hwnd_ != nullptr) {
    // Messages sent while the window goes away must not reach a half-destroyed object.
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    ::DestroyWindow(hwnd);
  }
}

bool ControlWindow::CreateControl(const wchar_t* className, HWND parent, int x, int y, int w, int h, DWORD style,
                                  DWORD exStyle, UINT classStyle) {
  static std::set<std::wstring> registered;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  // A name stays in the set only once registration succeeds or finds the class already there, so a
  // failed attempt is tried again next time.
  if (registered.insert(className).second) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS is always added so controls receive double-click messages.
    wc.style = CS_DBLCLKS | classStyle;
    wc.lpfnWndProc = &ControlWindow::Proc;
    wc.hInstance = instance;
    wc.hCursor = nullptr;  // each control sets its own cursor
    wc.lpszClassName = className;
    if (::RegisterClassExW(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      registered.erase(className);
      return false;
    }
  }
  HWND hwnd = ::CreateWindowExW(exStyle, className, L"", style, x, y, w, h, parent, nullptr, instance, this);
  return hwnd != nullptr;
}

LRESULT ControlWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
  }
  return Default(msg, wParam, lParam);
}

LRESULT CALLBACK ControlWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = zuvo::WindowObject<ControlWindow>(hwnd, msg, lParam);
  // Set on WM_NCCREATE so Handle() works during the creation messages.
  if (msg == WM_NCCREATE && self) self->hwnd_ = hwnd;
  if (self == nullptr) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  LRESULT result = 0;
  try {
    result = self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    // No exception crosses the window procedure.
    result = ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  // After WM_NCDESTROY the object owns no window, so the destructor will not destroy it again.
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  std::wstring folder(path, n);
  const auto slash = folder.find_last_of(L"\\/");
  // C:\App\game.exe gives C:\App\; a path with no slash gives a lone backslash.
  folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}

// Copies each UTF-16 unit into a wchar_t, which on Windows is also 16 bits.
std::wstring Wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace ctl
