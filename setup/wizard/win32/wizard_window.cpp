/*
 * Shared helpers for the wizard's top-level windows. It registers window classes once and runs a
 * modal loop that ends on the caller's done flag or on the QuitSeen flag from the controls. It
 * also destroys a shown window without hiding it first, writes timing log lines, and paints a page
 * picture under a child.
 */
#include "setup/wizard/win32/wizard_window.h"

#include "common/win32/test_log.h"
#include "setup/wizard/win32/wizard_controls.h"

namespace zuvo::setup {

void RegisterWindowClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSW existing{};
  // Checking GetClassInfoW lets several callers name the same class; the first caller's procedure
  // and brush are the ones kept.
  if (::GetClassInfoW(::GetModuleHandleW(nullptr), name, &existing)) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  ::RegisterClassW(&wc);
}

void RunModalLoop(HWND window, HWND owner, const bool& done) {
  if (owner) ::EnableWindow(owner, FALSE);
  MSG msg;
  while (!done && !QuitSeen()) {
    // GetMessage gives 0 on WM_QUIT and -1 on error; either way a quit is posted again so the
    // outer loop ends too.
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!::IsDialogMessageW(window, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  if (owner) ::EnableWindow(owner, TRUE);
}

void DestroyTopLevelNow(HWND window, const std::function<void()>& beforeDestroy) {
  if (!window) {
    if (beforeDestroy) beforeDestroy();
    return;
  }
  RECT rc{};
  const bool shown = ::IsWindowVisible(window) && ::GetWindowRect(window, &rc);
  // The rectangle is taken before destruction so the area can be repainted afterwards; the style
  // bit is cleared directly rather than through ShowWindow.
  if (shown) ::SetWindowLongPtrW(window, GWL_STYLE, ::GetWindowLongPtrW(window, GWL_STYLE) & ~WS_VISIBLE);
  if (beforeDestroy) beforeDestroy();
  ::DestroyWindow(window);
  if (shown) ::RedrawWindow(nullptr, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void LogTiming(const wchar_t* what) { LogMsSinceProcessStart(L"setup: timing", what); }

void NoteTiming(const std::wstring& what) { QueueMsSinceProcessStart(L"setup: timing", what); }

void PaintPictureBackdrop(HWND container, HWND child, HDC dc, const PagePicture* picture) {
  RECT rc;
  ::GetClientRect(child, &rc);
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  if (!picture) return;
  POINT origin{0, 0};
  ::MapWindowPoints(child, container, &origin, 1);
  // Drawing at the child's negative offset lines the picture up with where it lies in the
  // container; e.g. a child at (20,30) draws the picture from (-20,-30).
  picture->Draw(dc, -origin.x, -origin.y);
}

}  // namespace zuvo::setup
