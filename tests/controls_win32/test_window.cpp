/*
 * Provides a top-level window for the control tests that counts every message it receives, plus a
 * helper that runs the message loop for a while. The constructor registers the window class once
 * per process and passes the object as the creation parameter; Proc recovers the object through
 * zuvo::WindowObject, counts the message, and answers WM_USER messages and WM_CLOSE itself.
 */
#include "test_window.h"

#include "window_object.h"

namespace ctl::test {

TestWindow::TestWindow(bool visible, int x, int y, int w, int h, DWORD style) {
  // Registration happens once; later windows reuse the class.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TestWindow::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"ZuvoTestWindow";
    ::RegisterClassExW(&wc);
    registered = true;
  }
  hwnd_ = ::CreateWindowExW(0, L"ZuvoTestWindow", L"test", style | (visible ? WS_VISIBLE : 0), x, y, w, h, nullptr,
                            nullptr, ::GetModuleHandleW(nullptr), this);
  if (visible) ::UpdateWindow(hwnd_);
}

TestWindow::~TestWindow() {
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

LRESULT CALLBACK TestWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = zuvo::WindowObject<TestWindow>(hwnd, msg, lParam);
  if (self != nullptr) ++self->counts_[msg];
  // Nulling hwnd_ on WM_NCDESTROY keeps the destructor from destroying a window that is already
  // gone, and clearing the user data slot detaches the object from the handle.
  if (msg == WM_NCDESTROY && self != nullptr) {
    self->hwnd_ = nullptr;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  }
  // WM_USER + n returns kOwnAnswer + n, which shows that a message reached this procedure and not
  // some other handler.
  if (msg >= WM_USER && msg < WM_USER + 100) return kOwnAnswer + (msg - WM_USER);
  if (msg == WM_CLOSE) return 0;  // tests close windows themselves
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Pump(int ms) {
  const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
  MSG msg;
  // Comparing the signed difference keeps the loop correct when GetTickCount wraps around.
  while (static_cast<int>(end - ::GetTickCount()) > 0) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(5);
  }
}

}  // namespace ctl::test
