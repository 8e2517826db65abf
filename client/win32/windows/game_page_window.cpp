/*
 * Game pages whose window owns their object: Proc saves the pointer passed to CreateWindowExW at
 * WM_NCCREATE, hands messages to the virtual Handle, calls OnDestroy at WM_DESTROY and deletes the
 * object at WM_NCDESTROY. RunSoon posts a heap-allocated job that Proc runs and frees later.
 */
#include "client/win32/windows/game_page_window.h"
#include "common/win32/quick_close.h"

#include "client/win32/chrome/window_class.h"

namespace zuvo::client {
namespace {
constexpr wchar_t kClass[] = L"ZuvoGamePage";
// The private message carries a heap std::function in lParam, and the window procedure owns it
// once it is posted.
constexpr UINT kRunSoon = WM_APP + 60;
}  // namespace

GamePageWindow::~GamePageWindow() {
  // The item is detached only while it still points at this page.
  if (item_ && item_->Form() == this) item_->ForgetForm();
}

void GamePageWindow::Initialize(ctl::IuTab& implement, const std::shared_ptr<ctl::CTabItem>& item) {
  owner_ = &implement;
  item_ = item;
}

void GamePageWindow::Unload() {
  // The item unloads us once; it must not be told to forget afterwards.
  if (item_ && item_->Form() == this) item_->ForgetForm();
  if (hwnd_ && ::IsWindow(hwnd_)) DestroyTopLevelNow(hwnd_);  // a popped-out page is a window of its own
}

void GamePageWindow::RunSoon(std::function<void()> work) {
  if (!hwnd_) return;
  auto* job = new std::function<void()>(std::move(work));
  // If the post fails no message will free the job, so it is deleted here.
  if (!::PostMessageW(hwnd_, kRunSoon, 0, reinterpret_cast<LPARAM>(job))) delete job;
}

bool GamePageWindow::CreatePage(HWND parent, const RECT& r, DWORD style, DWORD exStyle, const wchar_t* title) {
  if (!RegisterClassOnce(kClass, Proc, IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) return false;
  hwnd_ = ::CreateWindowExW(exStyle, kClass, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                            nullptr, ::GetModuleHandleW(nullptr), this);
  return hwnd_ != nullptr;
}

LRESULT GamePageWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK GamePageWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    static_cast<GamePageWindow*>(cs->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<GamePageWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == kRunSoon) {
    // Taking ownership first frees the job even when the page is already detached and the work is
    // skipped.
    std::unique_ptr<std::function<void()>> job(reinterpret_cast<std::function<void()>*>(lParam));
    if (self && job && *job) {
      try {
        (*job)();
      } catch (...) {
      }
    }
    return 0;
  }
  if (!self) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  try {
    if (msg == WM_DESTROY) self->OnDestroy();
    if (msg == WM_NCDESTROY) {
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
      // The object is gone after this, so the rest of this branch uses only hwnd.
      delete self;
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return self->Handle(msg, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

}  // namespace zuvo::client
