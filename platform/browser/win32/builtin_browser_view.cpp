// The built-in browser: a child window that fetches with WinINet (worker
// threads), keeps the page in BrowserSession, lays it out with the portable
// layout and paints it with GDI. No script, no CSS beyond the key-help icons.
#include <windowsx.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "handles.h"
#include "platform/browser/browser_view.h"
#include "platform/browser/core/browser_session.h"
#include "platform/browser/core/page_document.h"
#include "platform/browser/core/page_layout.h"
#include "platform/browser/core/url.h"
#include "platform/browser/win32/gdi_text_metrics.h"
#include "platform/browser/win32/image_cache.h"
#include "platform/browser/win32/wininet_fetcher.h"
#include "wide.h"
#include "window_object.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

constexpr wchar_t kClassName[] = L"ZuvoBuiltInBrowser";
constexpr UINT kMsgRun = WM_APP + 0x310;
constexpr UINT kMsgFetched = WM_APP + 0x311;
constexpr UINT_PTR kAnimationTimer = 1;
// Timer period, also the time step handed to the image cache on each tick.
constexpr int kAnimationTickMs = 50;
constexpr int kImageRequestBase = 1 << 24;  // ids above this are image fetches
// Pixels per wheel notch and per arrow key.
constexpr int kWheelStep = 48;

std::u16string FromW(const std::wstring& s) { return FromWide(s); }
std::wstring ToW(const std::u16string& s) { return ToWide(s); }

// The key-help sprite named by the page's style sheet ("url(.../icon_keys.png)"),
// else the one in the program's skin folder.
std::u16string FindSpritePath(const Document& document) {
  // Only the first style element that mentions icon_keys.png is used; the path runs from after
  // "url(" to the end of the file name with leading quotes and blanks stripped, so
  // url("skin/icon_keys.png") gives skin/icon_keys.png.
  std::u16string found;
  ForEachElement(*document.root, [&](const Node& element) {
    if (!found.empty() || element.tag != u"style") return;
    std::u16string css = TextContent(element);
    std::size_t at = css.find(u"icon_keys.png");
    if (at == std::u16string::npos) return;
    std::size_t open = css.rfind(u"url(", at);
    if (open == std::u16string::npos) return;
    std::u16string path = css.substr(open + 4, at + 13 - open - 4);
    while (!path.empty() && (path.front() == u'"' || path.front() == u'\'' || path.front() == u' ')) path.erase(0, 1);
    found = path;
  });
  // Fallback: the Skin folder beside the executable.
  if (found.empty()) {
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir = dir.substr(0, dir.find_last_of(L"\\/"));
    found = FromWide(dir + L"\\Skin\\DefaultSkin\\icon_keys.png");
  }
  // A file: URL or local path becomes a Windows path; anything else is returned as found.
  std::u16string local = LocalPathFromUrl(found);
  return local.empty() ? found : local;
}

// "body {background-color: #rrggbb;}" of the page's style sheet: the one
// CSS declaration the key-help page needs.
std::optional<COLORREF> FindBodyBackground(const Document& document) {
  std::optional<COLORREF> color;
  ForEachElement(*document.root, [&](const Node& element) {
    if (color || element.tag != u"style") return;
    std::u16string css = TextContent(element);
    // A "body" match counts only at the start of the text or after "}", a blank, newline, comma or
    // tab, so names such as "tbody" are skipped.
    std::size_t body = css.find(u"body");
    while (body != std::u16string::npos && body > 0 && css[body - 1] != u'}' && css[body - 1] != u' ' &&
           css[body - 1] != u'\n' && css[body - 1] != u',' && css[body - 1] != u'\t') {
      body = css.find(u"body", body + 4);
    }
    if (body == std::u16string::npos) return;
    // Only the first block after the matched selector is read.
    std::size_t open = css.find(u'{', body);
    std::size_t close = css.find(u'}', open);
    if (open == std::u16string::npos || close == std::u16string::npos) return;
    std::u16string rule = css.substr(open, close - open);
    std::size_t at = rule.find(u"background-color");
    if (at == std::u16string::npos) return;
    std::size_t hash = rule.find(u'#', at);
    // Exactly six hex digits must follow "#": "#102030" gives RGB(0x10, 0x20, 0x30).
    if (hash == std::u16string::npos || hash + 7 > rule.size()) return;
    unsigned v = 0;
    for (std::size_t i = hash + 1; i < hash + 7; ++i) {
      char16_t c = rule[i];
      int d = HexDigitValue(c);
      if (d < 0) return;
      v = v * 16 + d;
    }
    color = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  });
  return color;
}

class BuiltInBrowserView final : public IBrowserView, public ISessionHost, public ISessionEvents {
 public:
  // this is passed as the create parameter; fetcher and session are made after the window exists,
  // so messages sent during CreateWindowExW see a null session (see Handle).
  BuiltInBrowserView(HWND parent, const BrowserViewOptions& options) {
    RegisterClassOnce();
    const RECT& r = options.bounds;
    hwnd_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | (options.visible ? WS_VISIBLE : 0),
                              r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                              ::GetModuleHandleW(nullptr), this);
    // The fetcher posts kMsgFetched to this window when a request ends.
    fetcher_ = std::make_unique<WinInetFetcher>(hwnd_, kMsgFetched, std::chrono::milliseconds(options.stallTimeoutMs));
    session_ = std::make_unique<BrowserSession>(*fetcher_, *this);
    session_->SetEvents(this);
  }

  // The session goes first because it was built on a reference to the fetcher; then the window is
  // detached from this object so later messages take the no-object path in WndProc.
  ~BuiltInBrowserView() override {
    session_.reset();
    fetcher_.reset();
    if (hwnd_) {
      ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      MSG msg;  // results already posted to us would leak otherwise
      while (::PeekMessageW(&msg, hwnd_, kMsgFetched, kMsgFetched, PM_REMOVE)) WinInetFetcher::TakeResult(msg.lParam);
      ::DestroyWindow(hwnd_);
    }
  }

  bool Created() const { return hwnd_ != nullptr; }

  // IBrowserView
  HWND Window() const override { return hwnd_; }
  void SetEvents(IBrowserEvents* events) override { events_ = events; }
  void SetBounds(const RECT& b) override { ::MoveWindow(hwnd_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE); }
  void Navigate(const std::wstring& url) override { session_->Navigate(FromW(url)); }
  // Every fetch already reloads and writes no cache entry, and there is no history.
  void NavigateUnrecorded(const std::wstring& url) override { Navigate(url); }
  void Refresh() override { session_->Refresh(); UpdateAnimationTimer(); }
  void Stop() override { session_->Stop(); UpdateAnimationTimer(); }
  void SetVisible(bool visible) override { ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
  bool Visible() const override { return ::IsWindowVisible(hwnd_) != FALSE; }
  void SetSilent(bool silent) override { silent_ = silent; }
  bool Busy() const override { return session_->Busy(); }
  std::wstring LocationUrl() const override { return ToW(session_->LocationUrl()); }
  std::wstring Title() const override { return ToW(session_->Title()); }
  std::optional<std::wstring> OuterHtml(int frameIndex) const override {
    auto html = session_->OuterHtml(frameIndex);
    if (!html) return std::nullopt;
    return ToW(*html);
  }
  std::optional<std::wstring> ActiveElementAttribute(const std::wstring& name, int frameIndex) const override {
    auto value = session_->ActiveElementAttribute(FromW(name), frameIndex);
    if (!value) return std::nullopt;
    return ToW(*value);
  }
  std::optional<std::wstring> ActiveElementHref(int frameIndex) const override {
    auto value = session_->ActiveElementHref(frameIndex);
    if (!value) return std::nullopt;
    return ToW(*value);
  }
  int FrameCount() const override { return session_->FrameCount(); }
  void DocumentOpen() override { session_->DocumentOpen(); }
  void DocumentWrite(const std::wstring& markup) override { session_->DocumentWrite(FromW(markup)); }
  void DocumentWriteLine(const std::wstring& markup) override { session_->DocumentWrite(FromW(markup) + u"\r\n"); }
  void DocumentClose() override { session_->DocumentClose(); }
  void ScrollBy(int dx, int dy) override {
    (void)dx;  // pages are laid out to the view's width
    ScrollTo(scrollY_ + dy);
  }
  std::vector<BrowserLink> Links() const override {
    std::vector<BrowserLink> links;
    for (auto& link : session_->Links()) links.push_back({ToW(link.href), ToW(link.target), ToW(link.text), link.frameIndex});
    return links;
  }
  bool ClickLink(int index) override { return session_->ClickLink(index); }

 private:
  // ISessionHost
  void RequestRun() override {
    // At most one kMsgRun is queued at a time; the flag is reset when the message is handled, and
    // stays false if posting failed so the next request tries again.
    if (runPosted_) return;
    runPosted_ = ::PostMessageW(hwnd_, kMsgRun, 0, 0) != FALSE;
  }
  // A new top document reloads the sprite and background colour and resets the scroll; the same
  // document is only laid out again.
  void DocumentChanged() override {
    layoutDirty_ = true;
    if (session_ && session_->TopDocument() && session_->TopDocument() != spriteFor_) {
      spriteFor_ = session_->TopDocument();
      LoadSprite(FindSpritePath(*spriteFor_));
      bodyBackground_ = FindBodyBackground(*spriteFor_);
    }
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    // laidOutFor_ still names the document of the previous layout here, because Relayout below
    // updates it.
    if (session_ && session_->TopDocument() != laidOutFor_) scrollY_ = 0;
    Relayout();
  }

  // ISessionEvents: forwarded to the owner, already on the UI thread.
  void BeforeNavigate(const std::u16string& url, bool& cancel) override {
    if (events_) events_->OnBeforeNavigate(ToW(url), cancel);
  }
  void DocumentComplete(const std::u16string& url, int frameIndex) override {
    if (events_) events_->OnDocumentComplete(ToW(url), frameIndex);
  }
  void NewWindow(const std::u16string& url, bool& cancel) override {
    if (events_) events_->OnNewWindow(ToW(url), cancel);
  }
  void TitleChange(const std::u16string& title) override {
    if (events_) events_->OnTitleChange(ToW(title));
  }
  void NavigateError(const std::u16string& url, int statusCode) override {
    if (events_) events_->OnNavigateError(ToW(url), statusCode);
  }

  // Registered once per process; the result is not checked here, and CreateWindowExW fails if
  // registration did.
  static void RegisterClassOnce() {
    static bool registered = [] {
      WNDCLASSEXW wc{sizeof wc};
      wc.lpfnWndProc = &BuiltInBrowserView::WndProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = kClassName;
      wc.style = CS_DBLCLKS;
      return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
  }

  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = WindowObject<BuiltInBrowserView>(hwnd, msg, lParam);
    // The handle is stored at WM_NCCREATE so Handle can use hwnd_ during creation, before
    // CreateWindowExW returns.
    if (msg == WM_NCCREATE && self) self->hwnd_ = hwnd;
    if (!self) {
      // A posted fetch result is still taken when no object is attached, so it is destroyed
      // instead of leaked.
      if (msg == kMsgFetched) WinInetFetcher::TakeResult(lParam);
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    try {
      return self->Handle(msg, wParam, lParam);
    } catch (...) {
      return 0;  // nothing may escape into the window manager
    }
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!session_) {  // still inside CreateWindowEx
      if (msg == kMsgFetched) WinInetFetcher::TakeResult(lParam);
      return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
    }
    switch (msg) {
      case kMsgRun:
        runPosted_ = false;
        session_->RunPending();  // may destroy this view: nothing after it
        return 0;
      case kMsgFetched: OnFetched(static_cast<int>(wParam), WinInetFetcher::TakeResult(lParam)); return 0;
      case WM_PAINT: Paint(); return 0;
      // Returning 1 skips erasing; Paint fills the whole client area itself from a memory bitmap.
      case WM_ERASEBKGND: return 1;
      case WM_SIZE: layoutDirty_ = true; Relayout(); return 0;
      case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
      // Whole notches only: one notch away from the user (delta 120) scrolls 48 px toward the top,
      // and a delta below 120 scrolls nothing because of integer division.
      case WM_MOUSEWHEEL: ScrollTo(scrollY_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelStep); return 0;
      case WM_SETCURSOR:
        // Hand cursor over links; the client point is moved by scrollY_ into page coordinates.
        if (LOWORD(lParam) == HTCLIENT) {
          POINT p;
          ::GetCursorPos(&p);
          ::ScreenToClient(hwnd_, &p);
          ::SetCursor(::LoadCursorW(nullptr, layout_.LinkAt(p.x, p.y + scrollY_) >= 0 ? IDC_HAND : IDC_ARROW));
          return TRUE;
        }
        break;
      case WM_LBUTTONDOWN:
        ::SetFocus(hwnd_);
        // A link opens only when press and release hit the same link.
        pressedLink_ = layout_.LinkAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) + scrollY_);
        return 0;
      case WM_LBUTTONUP: {
        int link = layout_.LinkAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) + scrollY_);
        if (link >= 0 && link == pressedLink_) (void)session_->ClickLink(link);
        pressedLink_ = -1;
        return 0;
      }
      case WM_KEYDOWN:
        if (wParam == VK_DOWN) ScrollTo(scrollY_ + kWheelStep);
        else if (wParam == VK_UP) ScrollTo(scrollY_ - kWheelStep);
        else if (wParam == VK_NEXT) ScrollTo(scrollY_ + ClientHeight());
        else if (wParam == VK_PRIOR) ScrollTo(scrollY_ - ClientHeight());
        else if (wParam == VK_F5) Refresh();
        return 0;
      case WM_TIMER:
        if (wParam == kAnimationTimer) {
          // Frames advance only while the session runs animations, and the view repaints only when
          // the cache reports a change.
          if (session_->AnimationsRunning() && images_.Tick(kAnimationTickMs)) ::InvalidateRect(hwnd_, nullptr, FALSE);
          return 0;
        }
        break;
      // Lets arrow keys reach WM_KEYDOWN when the view sits in a dialog.
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
    }
    return ::DefWindowProcW(hwnd_, msg, wParam, lParam);
  }

  void OnFetched(int id, std::unique_ptr<FetchResult> result) {
    // false from Finish means the request was cancelled, and the result is dropped.
    if (!fetcher_->Finish(id)) return;  // cancelled
    // Image fetches are handled here; every other id belongs to the session.
    if (id >= kImageRequestBase) {
      auto it = imageRequests_.find(id);
      if (it == imageRequests_.end()) return;
      std::u16string url = it->second;
      imageRequests_.erase(it);
      bool good = result->ok && result->statusCode < 400;
      // A failed fetch or a status of 400 or above is stored as a null image.
      images_.Store(url, good ? DecodeImage(result->body) : nullptr);
      // Laid out again because the now known image size changes box sizes.
      layoutDirty_ = true;
      Relayout();
      UpdateAnimationTimer();
      return;
    }
    session_->OnFetchDone(id, std::move(*result));
  }

  int ClientHeight() const {
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    return rc.bottom;
  }

  bool ScrollBarWanted() const {
    const Document* document = session_->TopDocument();
    // With no page the scroll bar is allowed; a body with scroll="no" hides it.
    if (!document || !document->Body()) return true;
    const std::u16string* scroll = document->Body()->FindAttribute(u"scroll");
    return !(scroll && *scroll == u"no");
  }

  void Relayout() {
    // Does nothing unless something marked the layout dirty, so repeated calls are cheap.
    if (!layoutDirty_ || !hwnd_) return;
    layoutDirty_ = false;
    const Document* document = session_ ? session_->TopDocument() : nullptr;
    laidOutFor_ = document;
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    if (!document) {
      layout_ = PageLayout{};
      UpdateScrollBar();
      return;
    }
    // Link numbers follow the order of session_->Links(), the numbers ClickLink takes, so a LinkAt
    // result can be passed straight to it.
    linkIndex_.clear();
    int n = 0;
    for (const auto& link : session_->Links()) linkIndex_[link.element] = n++;
    LayoutInput input;
    input.document = document;
    for (int i = 0; i < session_->FrameCount(); ++i) input.frames.push_back(session_->FrameDocument(i));
    input.linkIndex = &linkIndex_;
    input.metrics = &fonts_;
    // At least 100 px wide, so a collapsed window still lays out.
    input.width = std::max<int>(rc.right, 100);
    input.imageSize = [this](const std::u16string& url) { return images_.Size(url); };
    layout_ = LayoutPage(input);
    // Requests images found by this layout; each arrival lays the page out again.
    RequestImages();
    UpdateScrollBar();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void RequestImages() {
    for (const auto& box : layout_.boxes) {
      if (box.kind != BoxKind::kImage || box.url.empty()) continue;
      // Only URLs the cache has never seen are fetched; MarkLoading keeps the next relayout from
      // requesting them again.
      if (images_.StateOf(box.url) != ImageCache::State::kMissing) continue;
      images_.MarkLoading(box.url);
      // Image ids count up from kImageRequestBase, which is how OnFetched tells them from session
      // fetches.
      int id = nextImageRequest_++;
      imageRequests_[id] = box.url;
      fetcher_->Start(id, box.url);
    }
  }

  void LoadSprite(const std::u16string& path) {
    if (path == spritePath_) return;
    spritePath_ = path;
    // The sprite is read at once through FetchNow; on failure sprite_ is null and key boxes are
    // drawn as framed rectangles.
    FetchResult file = FetchNow(path, nullptr);
    sprite_ = file.ok ? DecodeImage(file.body) : nullptr;
  }

  void UpdateScrollBar() {
    // Shown only when the page is taller than the client area and body allows it; scrollY_ is
    // clamped to the new range, so a 1000 px page in a 400 px window allows 0 to 600.
    int page = ClientHeight();
    bool wanted = ScrollBarWanted() && layout_.height > page;
    ::ShowScrollBar(hwnd_, SB_VERT, wanted);
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, layout_.height - page));
    // nMax of height - 1 with nPage equal to the client height puts the thumb at the end exactly
    // at the clamp limit.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, std::max(0, layout_.height - 1), static_cast<UINT>(page), scrollY_, 0};
    ::SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  }

  void ScrollTo(int y) {
    int limit = std::max(0, layout_.height - ClientHeight());
    // Clamped to 0 through page height minus client height; nothing is repainted when the position
    // is unchanged.
    y = std::clamp(y, 0, limit);
    if (y == scrollY_) return;
    scrollY_ = y;
    ::SetScrollPos(hwnd_, SB_VERT, scrollY_, TRUE);
    ::InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void OnVScroll(int code) {
    SCROLLINFO info{sizeof info, SIF_ALL};
    ::GetScrollInfo(hwnd_, SB_VERT, &info);
    int y = scrollY_;
    switch (code) {
      case SB_LINEUP: y -= 20; break;
      case SB_LINEDOWN: y += 20; break;
      case SB_PAGEUP: y -= ClientHeight(); break;
      case SB_PAGEDOWN: y += ClientHeight(); break;
      case SB_THUMBTRACK:
      // nTrackPos, read by GetScrollInfo above, is the thumb position while dragging.
      case SB_THUMBPOSITION: y = info.nTrackPos; break;
      case SB_TOP: y = 0; break;
      // Past the range on purpose; ScrollTo clamps it to the last page.
      case SB_BOTTOM: y = layout_.height; break;
    }
    ScrollTo(y);
  }

  void UpdateAnimationTimer() {
    // The timer runs only while some image is animated and the session runs animations.
    if (images_.AnyAnimated() && session_->AnimationsRunning()) ::SetTimer(hwnd_, kAnimationTimer, kAnimationTickMs, nullptr);
    else ::KillTimer(hwnd_, kAnimationTimer);
  }

  COLORREF BackgroundColor() const {
    const Document* document = session_->TopDocument();
    if (document && document->Body()) {
      if (const std::u16string* bg = document->Body()->FindAttribute(u"bgcolor")) {
        // The bgcolor attribute wins when it is "#rrggbb"; otherwise the style sheet colour, then
        // white.
        if (bg->size() == 7 && (*bg)[0] == u'#') {
          // Passing the char16_t buffer to wcstoul depends on wchar_t being 16 bits, as on
          // Windows.
          unsigned v = static_cast<unsigned>(std::wcstoul(reinterpret_cast<const wchar_t*>(bg->c_str() + 1), nullptr, 16));
          return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        }
      }
      if (bodyBackground_) return *bodyBackground_;
    }
    return RGB(255, 255, 255);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd_, &ps);
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    // Drawing goes to a memory bitmap that is copied once, so the page does not flicker.
    UniqueMemoryDc memory(::CreateCompatibleDC(dc));
    UniqueBitmap canvas(::CreateCompatibleBitmap(dc, std::max<LONG>(rc.right, 1), std::max<LONG>(rc.bottom, 1)));
    {
      SelectGuard selectCanvas(memory.get(), canvas.get());
      UniqueBrush background(::CreateSolidBrush(BackgroundColor()));
      ::FillRect(memory.get(), &rc, background.get());
      ::SetBkMode(memory.get(), TRANSPARENT);
      for (const auto& box : layout_.boxes) {
        int top = box.y - scrollY_;
        // Boxes wholly above or below the visible area are skipped; top is in client coordinates.
        if (top > rc.bottom || top + box.height < 0) continue;
        PaintBox(memory.get(), box, top);
      }
      ::BitBlt(dc, 0, 0, rc.right, rc.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(hwnd_, &ps);
  }

  void PaintBox(HDC dc, const LayoutBox& box, int top) {
    RECT r{box.x, top, box.x + box.width, top + box.height};
    switch (box.kind) {
      case BoxKind::kBullet:
        if (box.text == u"\u2022") {  // drawn: not every face has the glyph
          // Dot diameter is a third of the font size, at least 4: size 14 gives 4.
          int d = std::max(4, box.style.size / 3);
          int cx = box.x + box.width / 2, cy = top + box.height / 2;
          UniqueBrush brush(::CreateSolidBrush(box.style.color));
          SelectGuard selectBrush(dc, brush.get());
          SelectGuard selectPen(dc, ::GetStockObject(NULL_PEN));
          ::Ellipse(dc, cx - d / 2, cy - d / 2, cx + d / 2 + 1, cy + d / 2 + 1);
          return;
        }
        [[fallthrough]];
      case BoxKind::kText: {
        SelectGuard font(dc, fonts_.Font(box.style));
        ::SetTextColor(dc, box.style.color);
        ::TextOutW(dc, box.x, top, reinterpret_cast<const wchar_t*>(box.text.c_str()), static_cast<int>(box.text.size()));
        return;
      }
      case BoxKind::kImage: {
        if (const DecodedImage* image = images_.Find(box.url)) {
          DrawImage(dc, *image, r, 0, 0, image->width, image->height);
        } else {
          UniqueBrush frame(::CreateSolidBrush(RGB(192, 192, 192)));
          ::FrameRect(dc, &r, frame.get());
        }
        return;
      }
      case BoxKind::kKeyIcon:
      case BoxKind::kKeyCap: {
        // Key caps are drawn 5 px down at a fixed 22 px height; icons use their own box.
        int capTop = box.kind == BoxKind::kKeyCap ? top + 5 : top;
        int height = box.kind == BoxKind::kKeyCap ? 22 : box.height;
        // spriteX and spriteY are background offsets, so the source point is their negation; a
        // positive spriteY moves the drawing down instead: spriteY 2 gives srcY -2, so destY grows
        // by 2, height shrinks by 2 and srcY becomes 0.
        int srcY = -box.spriteY;
        int destY = capTop;
        if (srcY < 0) { destY -= srcY; height += srcY; srcY = 0; }  // "0 2px": drawn 2 px lower
        if (sprite_) {
          // Width and height are cut to what the sprite holds from the source point, whose x is
          // -spriteX.
          int w = std::min(box.width, sprite_->width + box.spriteX);
          int h = std::min(height, sprite_->height - srcY);
          if (w > 0 && h > 0) {
            RECT dest{box.x, destY, box.x + w, destY + h};
            DrawImage(dc, *sprite_, dest, -box.spriteX, srcY, w, h);
          }
        } else {
          // Without a sprite, a framed rectangle at most 24 px tall stands in.
          RECT cap{box.x, capTop, box.x + box.width, capTop + std::min(height, 24)};
          UniqueBrush frame(::CreateSolidBrush(RGB(0x31, 0x65, 0x34)));
          ::FrameRect(dc, &cap, frame.get());
        }
        if (box.kind == BoxKind::kKeyCap && !box.text.empty()) {
          // Labels use a fixed size 9 bold Verdana, centred in the 22 px cap, whatever the box's
          // style.
          SelectGuard font(dc, fonts_.Font(9, true, L"Verdana"));
          ::SetTextColor(dc, RGB(0x31, 0x65, 0x34));
          RECT text{box.x, capTop, box.x + box.width, capTop + 22};
          ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(box.text.c_str()), static_cast<int>(box.text.size()), &text,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        return;
      }
      case BoxKind::kRule: {
        UniqueBrush brush(::CreateSolidBrush(RGB(160, 160, 160)));
        ::FillRect(dc, &r, brush.get());
        return;
      }
      case BoxKind::kFrameBorder: {
        UniqueBrush brush(::CreateSolidBrush(RGB(128, 128, 128)));
        ::FrameRect(dc, &r, brush.get());
        return;
      }
    }
  }

  HWND hwnd_ = nullptr;
  IBrowserEvents* events_ = nullptr;
  std::unique_ptr<WinInetFetcher> fetcher_;
  std::unique_ptr<BrowserSession> session_;
  GdiFonts fonts_;
  ImageCache images_;
  std::unique_ptr<DecodedImage> sprite_;
  std::u16string spritePath_;
  // Top document that sprite_ and bodyBackground_ were read from, compared by address.
  const Document* spriteFor_ = nullptr;
  std::optional<COLORREF> bodyBackground_;
  // Document of the current layout_; a different top document resets the scroll.
  const Document* laidOutFor_ = nullptr;
  // Image request id to URL, held until the fetch result arrives.
  std::unordered_map<int, std::u16string> imageRequests_;
  int nextImageRequest_ = kImageRequestBase;
  // Anchor node to link number, rebuilt on each relayout and given to LayoutPage by pointer.
  std::unordered_map<const Node*, int> linkIndex_;
  PageLayout layout_;
  bool layoutDirty_ = true;
  bool runPosted_ = false;
  bool silent_ = false;
  int scrollY_ = 0;
  // Link under the last button press, -1 when none.
  int pressedLink_ = -1;
};

}  // namespace

std::unique_ptr<IBrowserView> CreateBuiltInBrowserView(HWND parent, const BrowserViewOptions& options) {
  auto view = std::make_unique<BuiltInBrowserView>(parent, options);
  // Null when the window could not be created, so callers get no view rather than one without a
  // window.
  if (!view->Created()) return nullptr;
  return view;
}

}  // namespace zuvo::browser
