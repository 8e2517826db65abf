#include "common/win32/quick_close.h"

#include <commctrl.h>

#include <memory>
#include <mutex>
#include <vector>

namespace zuvo {

namespace {

// Marks a shown window hidden without hiding it; false when it was not shown.
bool MarkHidden(HWND window, RECT& where) {
  if (!::IsWindowVisible(window) || !::GetWindowRect(window, &where)) return false;
  ::SetWindowLongPtrW(window, GWL_STYLE, ::GetWindowLongPtrW(window, GWL_STYLE) & ~WS_VISIBLE);
  return true;
}

void RepaintBeneath(const RECT& where) {
  ::RedrawWindow(nullptr, &where, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The message box being shown on this thread (one at a time per thread).
thread_local HHOOK tBoxHook = nullptr;
thread_local WNDPROC tBoxProc = nullptr;
thread_local RECT tBoxRect{};
thread_local bool tBoxMarked = false;

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC proc = tBoxProc;
  if (msg == WM_WINDOWPOSCHANGING) {
    // The box hides itself as it ends: it is marked hidden instead and goes
    // when the box destroys it right after.
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if ((pos->flags & SWP_HIDEWINDOW) && MarkHidden(hwnd, tBoxRect)) tBoxMarked = true;
  } else if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    tBoxProc = nullptr;
  }
  return ::CallWindowProcW(proc, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && !tBoxProc) {
    // The message box's own dialog window (class #32770), not its controls.
    const HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    if (::GetClassNameW(box, name, 16) && ::lstrcmpW(name, L"#32770") == 0)
      tBoxProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc)));
  }
  return ::CallNextHookEx(tBoxHook, code, wParam, lParam);
}

// The subclass of HideWithoutWait; ref data: the place it was hidden from,
// while a hide is under way.
constexpr UINT_PTR kHideSubclass = 0x5A48;
LRESULT CALLBACK HideSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* hiddenFrom = reinterpret_cast<RECT*>(data);
  switch (msg) {
    case WM_WINDOWPOSCHANGING:
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) {
        RECT where{};
        if (MarkHidden(hwnd, where)) *hiddenFrom = where;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      if (hiddenFrom->right > hiddenFrom->left) {
        const RECT where = *hiddenFrom;
        *hiddenFrom = RECT{};
        RepaintBeneath(where);
      }
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(hwnd, HideSubclass, kHideSubclass);
      delete hiddenFrom;
      break;
  }
  return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The subclass of HideOffScreenNow while a hide is pending; ref data: the
// region the window had (null: none).
constexpr UINT_PTR kOffScreenSubclass = 0x5A4F;
UINT PendingHideMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"ZuvoPendingHide");
  return message;
}

LRESULT CALLBACK OffScreenSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);

void FinishPendingHide(HWND hwnd, HRGN ownRegion) {
  ::RemoveWindowSubclass(hwnd, OffScreenSubclass, kOffScreenSubclass);
  ::ShowWindow(hwnd, SW_HIDE);
  // The system owns the region once set; a failed set leaves it ours.
  if (!::SetWindowRgn(hwnd, ownRegion, FALSE) && ownRegion) ::DeleteObject(ownRegion);
}

LRESULT CALLBACK OffScreenSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  const auto ownRegion = reinterpret_cast<HRGN>(data);
  if (msg == PendingHideMessage()) {
    FinishPendingHide(hwnd, ownRegion);
    return 0;
  }
  if (msg == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, OffScreenSubclass, kOffScreenSubclass);
    if (ownRegion) ::DeleteObject(ownRegion);
  }
  return ::DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The removal threads not yet waited for.
std::mutex gRemovalsLock;
std::vector<HANDLE> gRemovals;

DWORD WINAPI DeleteTrayIcon(void* p) {
  std::unique_ptr<NOTIFYICONDATAW> icon(static_cast<NOTIFYICONDATAW*>(p));
  ::Shell_NotifyIconW(NIM_DELETE, icon.get());
  return 0;
}

}  // namespace

void DestroyTopLevelNow(HWND window) {
  if (!window || !::IsWindow(window)) return;
  if (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) {
    ::DestroyWindow(window);  // not a window of the display's own: no wait
    return;
  }
  RECT where{};
  const bool shown = MarkHidden(window, where);
  ::DestroyWindow(window);
  if (shown) RepaintBeneath(where);
}

void HideWithoutWait(HWND window) {
  if (!window) return;
  auto* hiddenFrom = new RECT{};
  if (!::SetWindowSubclass(window, HideSubclass, kHideSubclass, reinterpret_cast<DWORD_PTR>(hiddenFrom)))
    delete hiddenFrom;
}

void HideOffScreenNow(HWND window) {
  if (!window) return;
  DWORD_PTR pending = 0;
  if (::GetWindowSubclass(window, OffScreenSubclass, kOffScreenSubclass, &pending)) return;  // already going
  if (!::IsWindowVisible(window)) {
    ::ShowWindow(window, SW_HIDE);
    return;
  }
  HRGN ownRegion = ::CreateRectRgn(0, 0, 0, 0);
  if (ownRegion && ::GetWindowRgn(window, ownRegion) == ERROR) {
    ::DeleteObject(ownRegion);
    ownRegion = nullptr;
  }
  HRGN empty = ::CreateRectRgn(0, 0, 0, 0);
  if (!empty || !::SetWindowSubclass(window, OffScreenSubclass, kOffScreenSubclass,
                                     reinterpret_cast<DWORD_PTR>(ownRegion))) {
    if (empty) ::DeleteObject(empty);
    if (ownRegion) ::DeleteObject(ownRegion);
    ::ShowWindow(window, SW_HIDE);  // the plain hide, with its wait
    return;
  }
  if (!::SetWindowRgn(window, empty, TRUE)) ::DeleteObject(empty);
  if (!::PostMessageW(window, PendingHideMessage(), 0, 0)) FinishPendingHide(window, ownRegion);
}

void DeleteTrayIconNow(const NOTIFYICONDATAW& icon) {
  auto removal = std::make_unique<NOTIFYICONDATAW>(icon);
  HANDLE thread = ::CreateThread(nullptr, 0, DeleteTrayIcon, removal.get(), 0, nullptr);
  if (!thread) {  // no thread to spare: the plain call
    ::Shell_NotifyIconW(NIM_DELETE, removal.get());
    return;
  }
  removal.release();  // the thread owns it now
  const std::lock_guard<std::mutex> lock(gRemovalsLock);
  gRemovals.push_back(thread);
}

void FinishTrayIconRemovals(DWORD limitMs) {
  std::vector<HANDLE> removals;
  {
    const std::lock_guard<std::mutex> lock(gRemovalsLock);
    removals.swap(gRemovals);
  }
  const ULONGLONG end = ::GetTickCount64() + limitMs;
  for (HANDLE thread : removals) {
    const ULONGLONG now = ::GetTickCount64();
    ::WaitForSingleObject(thread, now < end ? static_cast<DWORD>(end - now) : 0);
    ::CloseHandle(thread);
  }
}

int MessageBoxNow(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  // A box shown from inside another box's handlers keeps the plain behaviour.
  if (tBoxHook) return ::MessageBoxW(owner, text, caption, type);
  tBoxMarked = false;
  tBoxHook = ::SetWindowsHookExW(WH_CBT, CreationHook, nullptr, ::GetCurrentThreadId());
  const int result = ::MessageBoxW(owner, text, caption, type);
  if (tBoxHook) ::UnhookWindowsHookEx(tBoxHook);
  tBoxHook = nullptr;
  tBoxProc = nullptr;
  if (tBoxMarked) RepaintBeneath(tBoxRect);
  return result;
}

}  // namespace zuvo
