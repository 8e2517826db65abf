// The platform WebBrowser control hosted in an OLE container of our own:
// client site, in-place site and frame (minimal), and a DWebBrowserEvents2
// sink through IDispatch. Used only where the control really renders.
//
// Events of the control that arrive while one of our own calls is running
// are queued and posted, so callers never see an event inside the call that
// caused it; Navigate itself is posted for the same reason (the control
// raises BeforeNavigate2 synchronously inside Navigate2).
#include <exdisp.h>
#include <exdispid.h>
#include <mshtml.h>
#include <ole2.h>
#include <oleauto.h>

#include <deque>
#include <functional>

#include "handles.h"
#include "ole_site.h"
#include "platform/browser/browser_view.h"
#include "platform/browser/win32/platform_navigate.h"
#include "window_object.h"

namespace zuvo::browser {
namespace {

constexpr wchar_t kClassName[] = L"ZuvoPlatformBrowserHost";
// kMsgDeliver with wParam 1 carries an element to click in lParam; with 0 it drains the queued
// events.
constexpr UINT kMsgNavigate = WM_APP + 0x320;
constexpr UINT kMsgDeliver = WM_APP + 0x321;

// When set by SetPlatformNavigateCallForTests, NavigateNow passes each navigation here instead of
// calling the control.
PlatformNavigateCall gNavigateCall = nullptr;

// Owns one BSTR; put() frees the current string before exposing its address, so one Bstr can serve
// several out parameters, and str() copies by SysStringLen so embedded nulls are kept.
class Bstr {
 public:
  explicit Bstr(const std::wstring& s) : b_(::SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  Bstr() = default;
  ~Bstr() { ::SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return b_; }
  BSTR* put() { ::SysFreeString(b_); b_ = nullptr; return &b_; }
  std::wstring str() const { return b_ ? std::wstring(b_, ::SysStringLen(b_)) : std::wstring(); }

 private:
  BSTR b_ = nullptr;
};

// By-reference variants are followed, BSTRs copied directly, and other types converted into a
// temporary that is cleared afterwards; a failed conversion or null string yields an empty string.
std::wstring VariantText(const VARIANT* v) {
  if (!v) return {};
  if (v->vt == (VT_BYREF | VT_VARIANT)) return VariantText(v->pvarVal);
  if (v->vt == VT_BSTR && v->bstrVal) return std::wstring(v->bstrVal, ::SysStringLen(v->bstrVal));
  VARIANT copy;
  ::VariantInit(&copy);
  std::wstring out;
  if (SUCCEEDED(::VariantChangeType(&copy, const_cast<VARIANT*>(v), 0, VT_BSTR)) && copy.bstrVal) {
    out.assign(copy.bstrVal, ::SysStringLen(copy.bstrVal));
  }
  ::VariantClear(&copy);
  return out;
}

class PlatformBrowserView final : public IBrowserView, public OleControlSite, public IDispatch {
 public:
  // The view is passed as the creation parameter so WndProc can find it and store hwnd_ already
  // during WM_NCCREATE.
  PlatformBrowserView(HWND parent, const BrowserViewOptions& options) {
    RegisterClassOnce();
    const RECT& r = options.bounds;
    hwnd_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPCHILDREN | (options.visible ? WS_VISIBLE : 0), r.left,
                              r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, ::GetModuleHandleW(nullptr), this);
  }

  // Teardown runs in reverse of Embed: the event sink is unadvised first so no event arrives
  // mid-destruction, then the control is stopped, closed and detached from this site before the
  // COM pointers are dropped.
  ~PlatformBrowserView() override {
    if (cookie_ && connectionPoint_) connectionPoint_->Unadvise(cookie_);
    connectionPoint_.reset();
    if (browser_) browser_->Stop();
    if (oleObject_) {
      oleObject_->Close(OLECLOSE_NOSAVE);
      oleObject_->SetClientSite(nullptr);
    }
    browser_.reset();
    oleObject_.reset();
    if (hwnd_) {
      ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      ::DestroyWindow(hwnd_);
    }
  }

  // Creates and activates the control; false when it is not available.
  [[nodiscard]] bool Embed() {
    // Each step depends on the one before: the site must be set before in-place activation, and
    // IWebBrowser2 is queried from the activated object; any failure returns false and the caller
    // discards the view.
    if (!hwnd_) return false;
    HRESULT hr = ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    reinterpret_cast<void**>(oleObject_.put()));
    if (FAILED(hr)) return false;
    if (FAILED(oleObject_->SetClientSite(this))) return false;
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    if (FAILED(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, hwnd_, &rc))) return false;
    if (FAILED(oleObject_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(browser_.put())))) return false;
    // Events are optional: if no connection point is found the control still works, but nothing
    // reaches IBrowserEvents.
    ComPtr<IConnectionPointContainer> container;
    if (SUCCEEDED(browser_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.put())))) {
      if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, connectionPoint_.put()))) {
        connectionPoint_->Advise(static_cast<IDispatch*>(this), &cookie_);
      }
    }
    // The control starts silent; SetSilent can change this later.
    browser_->put_Silent(VARIANT_TRUE);
    return true;
  }

  IWebBrowser2* Browser() const { return browser_.get(); }

  // Navigates at once (for the rendering check, which pumps itself).
  void NavigateNow(const std::wstring& url, long flags = 0) {
    if (!browser_) return;
    if (gNavigateCall) return gNavigateCall(browser_.get(), url, flags);
    Bstr u(url);
    VARIANT empty, flagsArg;
    ::VariantInit(&empty);
    ::VariantInit(&flagsArg);
    // Flags are passed only when nonzero; otherwise this variant, like target, post data and
    // headers, stays VT_EMPTY.
    if (flags != 0) {
      flagsArg.vt = VT_I4;
      flagsArg.lVal = flags;
    }
    browser_->Navigate(u.get(), &flagsArg, &empty, &empty, &empty);
  }

  // IBrowserView
  HWND Window() const override { return hwnd_; }
  void SetEvents(IBrowserEvents* events) override { events_ = events; }
  void SetBounds(const RECT& b) override { ::MoveWindow(hwnd_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE); }
  // Only the latest request is kept: two calls before the message is handled post two messages
  // that both navigate to the second URL.
  void Navigate(const std::wstring& url) override {
    pendingUrl_ = url;
    pendingFlags_ = 0;
    ::PostMessageW(hwnd_, kMsgNavigate, 0, 0);
  }
  // Same posted navigation as Navigate, with kUnrecordedNavigateFlags handed to the control's
  // Navigate.
  void NavigateUnrecorded(const std::wstring& url) override {
    pendingUrl_ = url;
    pendingFlags_ = kUnrecordedNavigateFlags;
    ::PostMessageW(hwnd_, kMsgNavigate, 0, 0);
  }
  // Refresh and Stop run inside Guarded, so events the control raises during the call are queued
  // and posted instead of reaching the caller inside it.
  void Refresh() override { Guarded([&] { if (browser_) browser_->Refresh(); }); }
  void Stop() override { Guarded([&] { if (browser_) browser_->Stop(); }); }
  void SetVisible(bool visible) override { ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
  bool Visible() const override { return ::IsWindowVisible(hwnd_) != FALSE; }
  void SetSilent(bool silent) override { if (browser_) browser_->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE); }
  // Reports not busy when there is no control or the query fails, as busy keeps its initial
  // VARIANT_FALSE.
  bool Busy() const override {
    VARIANT_BOOL busy = VARIANT_FALSE;
    if (browser_) browser_->get_Busy(&busy);
    return busy != VARIANT_FALSE;
  }
  std::wstring LocationUrl() const override {
    Bstr url;
    if (browser_) browser_->get_LocationURL(url.put());
    return url.str();
  }
  std::wstring Title() const override {
    ComPtr<IHTMLDocument2> document = Document(kTopDocument);
    Bstr title;
    if (document) document->get_title(title.put());
    return title.str();
  }
  // nullopt when the frame's document cannot be reached or has no root element; otherwise the root
  // element's full markup.
  std::optional<std::wstring> OuterHtml(int frameIndex) const override {
    ComPtr<IHTMLDocument2> document = Document(frameIndex);
    ComPtr<IHTMLDocument3> document3;
    if (!document || FAILED(document->QueryInterface(IID_IHTMLDocument3, reinterpret_cast<void**>(document3.put())))) {
      return std::nullopt;
    }
    ComPtr<IHTMLElement> root;
    if (FAILED(document3->get_documentElement(root.put())) || !root) return std::nullopt;
    Bstr html;
    if (FAILED(root->get_outerHTML(html.put()))) return std::nullopt;
    return html.str();
  }
  std::optional<std::wstring> ActiveElementAttribute(const std::wstring& name, int frameIndex) const override {
    ComPtr<IHTMLElement> active = ActiveElement(frameIndex);
    return active ? Attribute(active.get(), name) : std::nullopt;
  }
  std::optional<std::wstring> ActiveElementHref(int frameIndex) const override {
    return ActiveElementAttribute(L"href", frameIndex);
  }
  // Counts the first-level frames of the top document only; 0 when there is no document or frames
  // collection.
  int FrameCount() const override {
    ComPtr<IHTMLDocument2> document = Document(kTopDocument);
    ComPtr<IHTMLFramesCollection2> frames;
    long count = 0;
    if (document && SUCCEEDED(document->get_frames(frames.put())) && frames) frames->get_length(&count);
    return static_cast<int>(count);
  }
  // Opens the top document for writing as text/html with the other arguments left empty; the
  // returned object is released at once.
  void DocumentOpen() override {
    Guarded([&] {
      ComPtr<IHTMLDocument2> document = Document(kTopDocument);
      if (!document) return;
      Bstr type(L"text/html");
      VARIANT empty;
      ::VariantInit(&empty);
      ComPtr<IDispatch> result;
      document->open(type.get(), empty, empty, empty, result.put());
    });
  }
  // write takes a SAFEARRAY of variants, so the markup goes in as a one-element array holding a
  // BSTR; destroying the array clears that variant and frees the string.
  void DocumentWrite(const std::wstring& markup) override {
    Guarded([&] {
      ComPtr<IHTMLDocument2> document = Document(kTopDocument);
      if (!document) return;
      SAFEARRAY* array = ::SafeArrayCreateVector(VT_VARIANT, 0, 1);
      if (!array) return;
      VARIANT* item = nullptr;
      if (SUCCEEDED(::SafeArrayAccessData(array, reinterpret_cast<void**>(&item)))) {
        item->vt = VT_BSTR;
        item->bstrVal = ::SysAllocStringLen(markup.data(), static_cast<UINT>(markup.size()));
        ::SafeArrayUnaccessData(array);
        document->write(array);
      }
      ::SafeArrayDestroy(array);
    });
  }
  void DocumentWriteLine(const std::wstring& markup) override { DocumentWrite(markup + L"\r\n"); }
  void DocumentClose() override {
    Guarded([&] {
      ComPtr<IHTMLDocument2> document = Document(kTopDocument);
      if (document) document->close();
    });
  }
  void ScrollBy(int dx, int dy) override {
    Guarded([&] {
      ComPtr<IHTMLDocument2> document = Document(kTopDocument);
      ComPtr<IHTMLWindow2> window;
      if (document && SUCCEEDED(document->get_parentWindow(window.put())) && window) window->scrollBy(dx, dy);
    });
  }
  // Links come in ForEachLink order, top document first, with an absent href or target as an empty
  // string; returning false keeps the walk going to the end.
  std::vector<BrowserLink> Links() const override {
    std::vector<BrowserLink> links;
    ForEachLink([&](IHTMLElement* element, int frameIndex) {
      BrowserLink link;
      link.href = Attribute(element, L"href").value_or(L"");
      link.target = Attribute(element, L"target").value_or(L"");
      Bstr text;
      element->get_innerText(text.put());
      link.text = text.str();
      link.frameIndex = frameIndex;
      links.push_back(std::move(link));
      return false;
    });
    return links;
  }
  // index counts links in the same order as Links(), so an index read from Links() picks the same
  // element while the page is unchanged; example: with 3 top-document links and 2 in the first
  // frame, index 4 is that frame's second link. Returns false when index is past the last link.
  bool ClickLink(int index) override {
    bool clicked = false;
    int n = 0;
    ForEachLink([&](IHTMLElement* element, int) {
      if (n++ != index) return false;
      ComPtr<IHTMLElement2> focusable;
      // Focus comes first so that NewWindow2, which carries no URL, can read the href from the
      // active element.
      if (SUCCEEDED(element->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(focusable.put())))) focusable->focus();
      // click() would raise NewWindow2 inside this call: post it instead.
      element->AddRef();
      ::PostMessageW(hwnd_, kMsgDeliver, 1, reinterpret_cast<LPARAM>(element));
      clicked = true;
      return true;
    });
    return clicked;
  }

  // IUnknown (lifetime belongs to the owner of the view, not to COM)
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    // Only the event interfaces are answered with the sink itself; every other interface goes to
    // the OLE site base.
    if (out && (riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2)) {
      *out = static_cast<IDispatch*>(this);
      return S_OK;
    }
    return QuerySiteInterface(riid, out);
  }
  // Fixed counts: the view is owned by whoever holds its unique_ptr and is never freed through
  // Release, so no COM reference may outlive it.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IOleInPlaceSite: the control asks to be moved.
  STDMETHODIMP OnPosRectChange(LPCRECT rect) override {
    ComPtr<IOleInPlaceObject> inPlace;
    if (rect && oleObject_ &&
        SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.put())))) {
      // The requested rect serves as both position and clip rect.
      inPlace->SetObjectRects(rect, rect);
    }
    return S_OK;
  }

  // IDispatch: DWebBrowserEvents2
  STDMETHODIMP GetTypeInfoCount(UINT* n) override { if (n) *n = 0; return S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    // Exceptions are swallowed and S_OK returned, because nothing may propagate back across the
    // COM call into the control.
    try {
      OnEvent(id, params);
    } catch (...) {
    }
    return S_OK;
  }

 private:
  HWND SiteWindow() const override { return hwnd_; }

  static void RegisterClassOnce() {
    // Runs once per process; if registration fails, CreateWindowExW fails, hwnd_ stays null and
    // Embed returns false.
    static bool registered = [] {
      WNDCLASSEXW wc{sizeof wc};
      wc.lpfnWndProc = &PlatformBrowserView::WndProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = kClassName;
      return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
  }

  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = WindowObject<PlatformBrowserView>(hwnd, msg, lParam);
    if (msg == WM_NCCREATE && self) self->hwnd_ = hwnd;
    if (!self) {
      // A posted click whose view is gone still holds the reference from ClickLink, so it is
      // released here.
      if (msg == kMsgDeliver && wParam == 1) reinterpret_cast<IHTMLElement*>(lParam)->Release();
      return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    try {
      switch (msg) {
        // A navigation from Navigate runs here, outside the caller's call, so BeforeNavigate2
        // raised inside Navigate2 never nests in it.
        case kMsgNavigate: self->NavigateNow(self->pendingUrl_, self->pendingFlags_); return 0;
        case kMsgDeliver:
          if (wParam == 1) {
            // The click happens outside any Guarded call, so events it raises are delivered
            // directly.
            ComPtr<IHTMLElement> element(reinterpret_cast<IHTMLElement*>(lParam));
            element->click();
          } else {
            self->DeliverQueued();
          }
          return 0;
        case WM_SIZE: {
          ComPtr<IOleInPlaceObject> inPlace;
          if (self->oleObject_ && SUCCEEDED(self->oleObject_->QueryInterface(
                                      IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.put())))) {
            // The control is sized to the whole new client area.
            RECT rc{0, 0, LOWORD(lParam), HIWORD(lParam)};
            inPlace->SetObjectRects(&rc, &rc);
          }
          return 0;
        }
      }
    } catch (...) {
      // No exception may leave the window procedure.
      return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  template <typename F>
  void Guarded(F&& body) {
    ++callDepth_;
    body();
    --callDepth_;
  }

  void Deliver(std::function<void(IBrowserEvents&)> event) {
    // Example: Refresh raising TitleChange synchronously queues it here, and it reaches events_
    // once the message loop dispatches the posted message.
    if (callDepth_ > 0) {
      queued_.push_back(std::move(event));
      ::PostMessageW(hwnd_, kMsgDeliver, 0, 0);
      return;
    }
    if (events_) event(*events_);
  }

  void DeliverQueued() {
    // One message drains the whole queue, so later posted messages find it empty; events_ is
    // checked per event, so clearing it stops the remaining deliveries.
    while (!queued_.empty()) {
      auto event = std::move(queued_.front());
      queued_.pop_front();
      if (events_) event(*events_);
    }
  }

  // Compares IUnknown pointers, as COM identity requires, because the event's dispatch and
  // browser_ may be different interface pointers of one object; frame events carry another object
  // and give false.
  bool IsTopLevel(IDispatch* disp) const {
    if (!disp || !browser_) return false;
    ComPtr<IUnknown> a, b;
    disp->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(a.put()));
    browser_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(b.put()));
    return a.get() == b.get();
  }

  // Which first-level frame a frame's browser object shows (0 if unknown).
  int FrameIndexOf(IDispatch* disp) const {
    ComPtr<IWebBrowser2> frameBrowser;
    ComPtr<IDispatch> frameDocument;
    ComPtr<IUnknown> wanted;
    if (!disp || FAILED(disp->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(frameBrowser.put()))) ||
        FAILED(frameBrowser->get_Document(frameDocument.put())) || !frameDocument ||
        FAILED(frameDocument->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(wanted.put())))) {
      return 0;
    }
    int frames = FrameCount();
    for (int i = 0; i < frames; ++i) {
      ComPtr<IHTMLDocument2> document = Document(i);
      ComPtr<IUnknown> candidate;
      if (document && SUCCEEDED(document->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(candidate.put()))) &&
          candidate.get() == wanted.get()) {
        return i;
      }
    }
    return 0;
  }

  void OnEvent(DISPID id, DISPPARAMS* p) {
    if (!p) return;
    // DISPPARAMS holds arguments in reverse, so arg(0) is the last declared parameter: for
    // BeforeNavigate2 arg(6) is pDisp and arg(0) is Cancel.
    auto arg = [p](UINT fromEnd) -> VARIANT* { return fromEnd < p->cArgs ? &p->rgvarg[fromEnd] : nullptr; };
    switch (id) {
      // Reported synchronously rather than through Deliver, since the handler's answer must set
      // Cancel before returning; frame navigations are ignored.
      case DISPID_BEFORENAVIGATE2: {  // pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel
        if (p->cArgs < 7 || !IsTopLevel(arg(6)->pdispVal)) return;
        std::wstring url = VariantText(arg(5));
        VARIANT_BOOL* cancel = arg(0)->pboolVal;
        bool cancelled = false;
        if (events_) events_->OnBeforeNavigate(url, cancelled);
        if (cancelled && cancel) *cancel = VARIANT_TRUE;
        return;
      }
      // The event carries no URL, so the href of the focused element stands in, which ClickLink
      // sets before its posted click.
      case DISPID_NEWWINDOW2: {  // ppDisp, Cancel
        if (p->cArgs < 2) return;
        VARIANT_BOOL* cancel = arg(0)->pboolVal;
        std::wstring url = ActiveElementHref(kTopDocument).value_or(L"");
        bool cancelled = false;
        if (events_) events_->OnNewWindow(url, cancelled);
        if (cancelled && cancel) *cancel = VARIANT_TRUE;
        return;
      }
      case DISPID_DOCUMENTCOMPLETE: {  // pDisp, URL
        if (p->cArgs < 2) return;
        std::wstring url = VariantText(arg(0));
        // The top document reports kTopDocument; frames report their first-level index.
        int frame = IsTopLevel(arg(1)->pdispVal) ? kTopDocument : FrameIndexOf(arg(1)->pdispVal);
        Deliver([url, frame](IBrowserEvents& e) { e.OnDocumentComplete(url, frame); });
        return;
      }
      case DISPID_TITLECHANGE: {
        if (p->cArgs < 1) return;
        std::wstring title = VariantText(arg(0));
        Deliver([title](IBrowserEvents& e) { e.OnTitleChange(title); });
        return;
      }
      case DISPID_NAVIGATEERROR: {  // pDisp, URL, Frame, StatusCode, Cancel
        if (p->cArgs < 5 || !IsTopLevel(arg(4)->pdispVal)) return;
        std::wstring url = VariantText(arg(3));
        VARIANT* status = arg(1);
        int code = 0;
        // The status may come by reference or as VT_I4; any other form leaves code at 0.
        if (status->vt == (VT_BYREF | VT_VARIANT) && status->pvarVal) code = status->pvarVal->lVal;
        else if (status->vt == VT_I4) code = status->lVal;
        Deliver([url, code](IBrowserEvents& e) { e.OnNavigateError(url, code); });
        return;
      }
    }
  }

  // Other indices look up the frame window by position in the top document's frames collection and
  // read its document; any failed step gives an empty pointer, and the result variant is cleared
  // on every path.
  ComPtr<IHTMLDocument2> Document(int frameIndex) const {
    ComPtr<IHTMLDocument2> top;
    ComPtr<IDispatch> disp;
    if (!browser_ || FAILED(browser_->get_Document(disp.put())) || !disp) return {};
    if (FAILED(disp->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(top.put())))) return {};
    if (frameIndex == kTopDocument) return top;
    ComPtr<IHTMLFramesCollection2> frames;
    if (FAILED(top->get_frames(frames.put())) || !frames) return {};
    VARIANT index;
    index.vt = VT_I4;
    index.lVal = frameIndex;
    VARIANT result;
    ::VariantInit(&result);
    if (FAILED(frames->item(&index, &result)) || result.vt != VT_DISPATCH || !result.pdispVal) {
      ::VariantClear(&result);
      return {};
    }
    ComPtr<IHTMLWindow2> window;
    result.pdispVal->QueryInterface(IID_IHTMLWindow2, reinterpret_cast<void**>(window.put()));
    ::VariantClear(&result);
    ComPtr<IHTMLDocument2> document;
    if (window) window->get_document(document.put());  // fails across domains
    return document;
  }

  ComPtr<IHTMLElement> ActiveElement(int frameIndex) const {
    ComPtr<IHTMLDocument2> document = Document(frameIndex);
    ComPtr<IHTMLElement> active;
    if (document) document->get_activeElement(active.put());
    return active;
  }

  // nullopt when getAttribute fails or the attribute is absent (VT_NULL or VT_EMPTY); other values
  // become text through VariantText.
  static std::optional<std::wstring> Attribute(IHTMLElement* element, const std::wstring& name) {
    Bstr attribute(name);
    VARIANT value;
    ::VariantInit(&value);
    if (FAILED(element->getAttribute(attribute.get(), 0, &value)) || value.vt == VT_NULL || value.vt == VT_EMPTY) {
      ::VariantClear(&value);
      return std::nullopt;
    }
    std::wstring text = VariantText(&value);
    ::VariantClear(&value);
    return text;
  }

  // Visits the links of the top document, then of each frame; stop by
  // returning true.
  template <typename F>
  void ForEachLink(F&& visit) const {
    int frames = FrameCount();
    for (int frame = kTopDocument; frame < frames; ++frame) {
      ComPtr<IHTMLDocument2> document = Document(frame);
      ComPtr<IHTMLElementCollection> links;
      if (!document || FAILED(document->get_links(links.put())) || !links) continue;
      long count = 0;
      links->get_length(&count);
      for (long i = 0; i < count; ++i) {
        VARIANT index, empty;
        index.vt = VT_I4;
        index.lVal = i;
        ::VariantInit(&empty);
        ComPtr<IDispatch> item;
        ComPtr<IHTMLElement> element;
        // Skipped items never reach visit, so the indices counted by ClickLink cover only links
        // that yield an element.
        if (FAILED(links->item(index, empty, item.put())) || !item) continue;
        if (FAILED(item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(element.put())))) continue;
        if (visit(element.get(), frame)) return;
      }
    }
  }

  HWND hwnd_ = nullptr;
  IBrowserEvents* events_ = nullptr;
  ComPtr<IOleObject> oleObject_;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IConnectionPoint> connectionPoint_;
  DWORD cookie_ = 0;
  // Read by the kMsgNavigate handler, together with pendingFlags_.
  std::wstring pendingUrl_;
  long pendingFlags_ = 0;
  int callDepth_ = 0;
  // Events held while a guarded call runs, drained in arrival order by DeliverQueued.
  std::deque<std::function<void(IBrowserEvents&)>> queued_;
};

}  // namespace

// Returns the previous hook so a test can restore it afterwards.
PlatformNavigateCall SetPlatformNavigateCallForTests(PlatformNavigateCall call) {
  PlatformNavigateCall previous = gNavigateCall;
  gNavigateCall = call;
  return previous;
}

std::unique_ptr<IBrowserView> CreatePlatformBrowserView(HWND parent, const BrowserViewOptions& options) {
  auto view = std::make_unique<PlatformBrowserView>(parent, options);
  // A failed embed destroys the partly built view, whose destructor skips what was never created.
  if (!view->Embed()) return nullptr;
  return view;
}

// Used by the rendering check: the control's IViewObject after a document
// was written into it, or nullptr.
IWebBrowser2* PlatformBrowserOf(IBrowserView* view);
// nullptr for views that are not platform views, or when the control was never obtained.
IWebBrowser2* PlatformBrowserOf(IBrowserView* view) {
  auto* platform = dynamic_cast<PlatformBrowserView*>(view);
  return platform ? platform->Browser() : nullptr;
}

}  // namespace zuvo::browser
