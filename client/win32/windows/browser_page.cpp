/*
 * Hosts one web view inside a child window and holds the last requested address and its recorded
 * or unrecorded mode, so a navigation asked for before the view exists is replayed when the view
 * is made. Create posts kCreateView, and the view is made when that message arrives. The window
 * procedure stores the object pointer at WM_NCCREATE, drops the view at WM_DESTROY, and at
 * WM_NCDESTROY unlinks the object and optionally deletes it. The engine is chosen once per
 * process; a page whose kCreateView arrives during that choice is queued and posted again
 * afterwards. Without the browser build the page paints its address as text.
 */
#include "client/win32/windows/browser_page.h"

#include "client/win32/chrome/skin_image.h"
#include "client/win32/chrome/window_class.h"

#include <vector>

namespace zuvo::client {

namespace {
constexpr wchar_t kClass[] = L"ZuvoBrowserPage";
// The view is made after the window is shown: choosing the engine the first
// time may take seconds, and the main window must paint first.
constexpr UINT kCreateView = WM_APP + 41;

#if ZUVO_HAVE_BROWSER
// The engine is chosen once per process, and the choice may pump messages:
// pages whose turn comes meanwhile wait and are made afterwards.
bool gEngineReady = false;
bool gChoosingEngine = false;
std::vector<HWND> gWaitingPages;

// The first caller runs the choice. A caller reached during it, through messages it pumps, queues
// its window and returns false. Afterwards each queued window that still exists gets kCreateView
// again. A failed choice still marks the engine ready.
bool EngineReady(HWND page) {
  if (gEngineReady) return true;
  if (gChoosingEngine) {
    gWaitingPages.push_back(page);
    return false;
  }
  gChoosingEngine = true;
  try {
    (void)zuvo::browser::ChosenBrowserEngine();
  } catch (...) {
    // Choosing failed: the built-in browser is what the views get.
  }
  gChoosingEngine = false;
  gEngineReady = true;
  for (HWND w : gWaitingPages)
    if (::IsWindow(w)) ::PostMessageW(w, kCreateView, 0, 0);
  gWaitingPages.clear();
  return true;
}
#endif
}

// The view is released before the window. USERDATA is cleared before DestroyWindow so the
// WM_NCDESTROY handler neither touches nor deletes an object already being destroyed.
BrowserPage::~BrowserPage() {
#if ZUVO_HAVE_BROWSER
  view_.reset();
#endif
  if (hwnd_ && ::IsWindow(hwnd_)) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
}

bool BrowserPage::Create(HWND parent, const RECT& r, bool visible) {
  if (!RegisterClassOnce(kClass, Proc, IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) return false;
  hwnd_ = ::CreateWindowExW(0, kClass, L"", WS_CHILD | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0), r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent, nullptr, ::GetModuleHandleW(nullptr), this);
  // This object was passed as lpCreateParams, and WM_NCCREATE has already stored it in USERDATA.
  if (!hwnd_) return false;
  ::PostMessageW(hwnd_, kCreateView, 0, 0);
  return true;
}

void BrowserPage::CreateView() {
#if ZUVO_HAVE_BROWSER
  if (view_ || !hwnd_) return;
  if (!EngineReady(hwnd_)) return;
  // Checked again: while EngineReady was choosing, messages ran that may have made this page's
  // view or destroyed its window, which nulls hwnd_.
  if (view_ || !hwnd_) return;
  RECT rc{};
  ::GetClientRect(hwnd_, &rc);
  zuvo::browser::BrowserViewOptions options;
  options.bounds = rc;
  view_ = zuvo::browser::CreateBrowserView(hwnd_, options);
  if (!view_) return;
  view_->SetSilent(true);
  if (events_) view_->SetEvents(events_);
  // A Navigate, NavigateUnrecorded or Stop made before the view existed takes effect here; Stop
  // leaves url_ empty, so nothing loads.
  if (!url_.empty()) unrecorded_ ? view_->NavigateUnrecorded(url_) : view_->Navigate(url_);
#endif
}

void BrowserPage::Navigate(const std::wstring& url) {
  url_ = url;
  unrecorded_ = false;
#if ZUVO_HAVE_BROWSER
  if (view_) view_->Navigate(url);
#endif
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void BrowserPage::NavigateUnrecorded(const std::wstring& url) {
  url_ = url;
  unrecorded_ = true;
#if ZUVO_HAVE_BROWSER
  if (view_) view_->NavigateUnrecorded(url);
#endif
}

void BrowserPage::Stop() {
  url_.clear();
#if ZUVO_HAVE_BROWSER
  if (view_) view_->Stop();
#endif
}

void BrowserPage::SetEvents(BrowserEvents* events) {
  events_ = events;
#if ZUVO_HAVE_BROWSER
  if (view_) view_->SetEvents(events);
#endif
}

void BrowserPage::SetVisible(bool visible) { ::ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }

std::wstring BrowserPage::OuterHtml() const {
#if ZUVO_HAVE_BROWSER
  if (view_)
    if (auto h = view_->OuterHtml()) return *h;
#endif
  return {};
}

std::wstring BrowserPage::ActiveElementAttribute(const std::wstring& name) const {
#if ZUVO_HAVE_BROWSER
  if (view_)
    if (auto v = view_->ActiveElementAttribute(name)) return *v;
#else
  (void)name;
#endif
  return {};
}

LRESULT CALLBACK BrowserPage::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // No exception may leave a window procedure: a view that cannot be made
  // leaves the page empty.
  try {
    return Handle(hwnd, msg, wParam, lParam);
  } catch (...) {
    // A failure while making the view discards any half-made view, so the page stays empty.
    if (msg == kCreateView)
      if (auto* self = reinterpret_cast<BrowserPage*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->DropView();
    // FALSE for WM_NCCREATE makes CreateWindowExW fail, and 0 is returned for every other message.
    return msg == WM_NCCREATE ? FALSE : 0;
  }
}

void BrowserPage::DropView() {
#if ZUVO_HAVE_BROWSER
  view_.reset();
#endif
}

LRESULT BrowserPage::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<BrowserPage*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case kCreateView:
      if (self) self->CreateView();
      return 0;
    case WM_DESTROY:
      if (self) self->DropView();
      return 0;
    case WM_NCDESTROY:
      if (self) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        // hwnd_ is nulled first, so the destructor run by this delete skips DestroyWindow.
        if (self->deleteWithWindow_) delete self;
      }
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_SIZE:
#if ZUVO_HAVE_BROWSER
      // For WM_SIZE the low word of lParam is the new client width and the high word the height.
      if (self && self->view_) self->view_->SetBounds({0, 0, LOWORD(lParam), HIWORD(lParam)});
#endif
      return 0;
#if !ZUVO_HAVE_BROWSER
    case WM_PAINT: {
      // Without a browser engine the page names its address.
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      RECT rc{};
      ::GetClientRect(hwnd, &rc);
      ::SelectObject(dc, UiFont(12));
      if (self) ::DrawTextW(dc, self->url_.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
#endif
    default:
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace zuvo::client
