#include "player/win32/web_url.h"

#include <string>

#include "common/win32/wide.h"
#include "controls/core/rounding.h"
#include "player/win32/player_log.h"

namespace zuvo::player {

namespace {
constexpr wchar_t kPageClass[] = L"ZuvoPlayerWebUrl";
constexpr wchar_t kPictureClass[] = L"ZuvoPlayerPicture1";
// The page's design size, 9090 x 6255 twips; it matters only until the strip
// first fits the page into the container.
constexpr int kDesignWidthTwips = 9090;
constexpr int kDesignHeightTwips = 6255;

void RegisterClasses() {
  static const bool done = [] {
    WNDCLASSW wc{};
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpfnWndProc = WebURL::PageProc;
    wc.lpszClassName = kPageClass;
    ::RegisterClassW(&wc);
    wc.lpfnWndProc = WebURL::PictureProc;
    wc.lpszClassName = kPictureClass;
    ::RegisterClassW(&wc);
    return true;
  }();
  (void)done;
}

// Each page window keeps its WebURL in the user data.
template <typename T>
T* From(HWND hwnd) { return reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }
}  // namespace

std::unique_ptr<WebURL> WebURL::Create(const std::wstring& homePage, const ViewFactory& makeView) {
  RegisterClasses();
  std::unique_ptr<WebURL> page(new WebURL());
  const HINSTANCE inst = ::GetModuleHandleW(nullptr);
  page->hwnd_ = ::CreateWindowExW(0, kPageClass, L"Form1", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                                  ctl::TwipsToPx(kDesignWidthTwips), ctl::TwipsToPx(kDesignHeightTwips), nullptr,
                                  nullptr, inst, nullptr);
  if (!page->hwnd_) {
    LogPlayerEvent(L"page-failed window " + std::to_wstring(::GetLastError()));
    return nullptr;
  }
  ::SetWindowLongPtrW(page->hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page.get()));
  RECT rc{};
  ::GetClientRect(page->hwnd_, &rc);
  page->picture1_ = ::CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                      rc.right, rc.bottom, page->hwnd_, nullptr, inst, nullptr);
  ::SetWindowLongPtrW(page->picture1_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page.get()));
  zuvo::browser::BrowserViewOptions options;
  options.bounds = RECT{-2, -2, rc.right + 2, rc.bottom + 2};
  page->view_ = makeView ? makeView(page->picture1_, options) : zuvo::browser::CreateBrowserView(page->picture1_, options);
  if (!page->view_) {
    // The page is dropped whole (its windows go with Unload): the tab is not opened.
    LogPlayerEvent(L"page-failed view");
    page->Unload();
    return nullptr;
  }
  page->view_->SetSilent(true);
  page->view_->SetEvents(page.get());
  page->view_->Navigate(homePage);
  return page;
}

WebURL::~WebURL() {
  if (hwnd_) Unload();
}

void WebURL::OpenUrl(const std::u16string& url) {
  if (view_) view_->Navigate(ToWide(url));
}

void WebURL::Initialize(ctl::IuTab& implement, const std::shared_ptr<ctl::CTabItem>& item) {
  owner_ = &implement;
  item_ = item;
}

void WebURL::Unload() {
  // Detach first: a view may still raise events while it is torn down (the
  // platform control does, mid-load), and they must find nothing to write to.
  if (view_) view_->SetEvents(nullptr);
  view_.reset();
  item_.reset();
  owner_ = nullptr;
  if (hwnd_) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    if (picture1_) ::SetWindowLongPtrW(picture1_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
  hwnd_ = nullptr;
  picture1_ = nullptr;
}

std::int32_t WebURL::TabIndex() const {
  if (!owner_ || !item_) return -1;
  return owner_->TabItems().FindItem(ctl::IndexArg(item_.get()));
}

void WebURL::OnTitleChange(const std::wstring& title) {
  if (!item_) return;
  item_->SetCaption(FromWide(title));
  LogPlayerEvent(L"caption " + std::to_wstring(TabIndex()) + L" " + title);
}

void WebURL::OnDocumentComplete(const std::wstring&, int frameIndex) {
  if (frameIndex != zuvo::browser::kTopDocument || !view_ || !item_) return;
  // The test hook's "shown": the page has been painted, then the clock read.
  ::UpdateWindow(view_->Window());
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  LogPlayerEvent(L"shown " + std::to_wstring(TabIndex()) + L" " + std::to_wstring(now.QuadPart));
}

LRESULT CALLBACK WebURL::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) {
    if (WebURL* self = From<WebURL>(hwnd); self && self->picture1_)
      ::MoveWindow(self->picture1_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WebURL::PictureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) {
    // The view's edges lie just outside the visible frame.
    if (WebURL* self = From<WebURL>(hwnd); self && self->view_)
      self->view_->SetBounds(RECT{-2, -2, LOWORD(lParam) + 2, HIWORD(lParam) + 2});
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace zuvo::player
