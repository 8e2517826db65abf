#pragma once
// The browser view: what the product's pages use of a web browser control.
// Two implementations sit behind it: the platform WebBrowser control hosted
// through COM (where it really renders) and a built-in simple browser (used
// otherwise, e.g. under Wine). CreateBrowserView chooses once per process.
//
// Threading: every member is called on the UI thread that created the view.
// Events are always posted and delivered on that thread after the call that
// caused them has returned, never from inside Navigate, Refresh or the like.
//
// Link with target `zuvo_browser` (win32 tree).
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::browser {

// Which document a question is about: the top-level one or frame n (0-based,
// first-level <frame>/<iframe> of the top document, in document order).
inline constexpr int kTopDocument = -1;

// Receives the view's events. Handlers may call back into the view.
class IBrowserEvents {
 public:
  virtual ~IBrowserEvents() = default;
  // A navigation is about to start; set cancel to stop it.
  virtual void OnBeforeNavigate(const std::wstring& url, bool& cancel) { (void)url; (void)cancel; }
  // A document finished loading: first once per frame (frameIndex >= 0),
  // last for the top level (frameIndex == kTopDocument).
  virtual void OnDocumentComplete(const std::wstring& url, int frameIndex) { (void)url; (void)frameIndex; }
  // The user activated a link that wants a new window (target "_blank" or a
  // window name other than _self/_top/_parent). The link is already the
  // active element.
  // targetUrl is the link's href text. Not cancelled: a javascript: link does
  // nothing, any other opens in this same view.
  virtual void OnNewWindow(const std::wstring& targetUrl, bool& cancel) { (void)targetUrl; (void)cancel; }
  virtual void OnTitleChange(const std::wstring& title) { (void)title; }
  // A navigation failed (statusCode: the HTTP status, or a negative code
  // for a failure without one). The built-in error page is loaded next and
  // raises OnDocumentComplete like any page.
  virtual void OnNavigateError(const std::wstring& url, int statusCode) { (void)url; (void)statusCode; }
};

// One link of the current page (test hook and automation).
struct BrowserLink {
  std::wstring href;    // as the `href` property gives it (see ActiveElementHref)
  std::wstring target;  // the target attribute text, "" when none
  std::wstring text;    // the link's text content, white space collapsed
  int frameIndex = kTopDocument;
};

class IBrowserView {
 public:
  virtual ~IBrowserView() = default;

  virtual HWND Window() const = 0;
  // Not owned; nullptr detaches. Events pending for a detached view are dropped.
  virtual void SetEvents(IBrowserEvents* events) = 0;
  // Position inside the parent, in pixels.
  virtual void SetBounds(const RECT& bounds) = 0;

  // http(s) URLs, local file paths, file: URLs and "about:blank" (trailing
  // blanks tolerated). Asynchronous: BeforeNavigate comes later.
  virtual void Navigate(const std::wstring& url) = 0;
  // The same, kept out of the browser's history and cache (nothing read from
  // it, nothing written to it): for requests whose address carries a password.
  virtual void NavigateUnrecorded(const std::wstring& url) = 0;
  virtual void Refresh() = 0;  // reloads; restarts a stopped animation
  virtual void Stop() = 0;     // stops loading; freezes animation
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  // Suppresses script and error dialogs (the built-in browser shows none).
  virtual void SetSilent(bool silent) = 0;
  virtual bool Busy() const = 0;

  // The URL of the current top-level document ("" before the first one).
  virtual std::wstring LocationUrl() const = 0;
  virtual std::wstring Title() const = 0;

  // documentElement.outerHTML in Internet Explorer's form: upper-case tag
  // names and the implied HTML, HEAD and BODY, e.g. a reply "0" gives
  // "<HTML><HEAD></HEAD>\r\n<BODY>0</BODY></HTML>". nullopt when there is no
  // such document (no page yet, or no frame with that index).
  [[nodiscard]] virtual std::optional<std::wstring> OuterHtml(int frameIndex = kTopDocument) const = 0;
  // document.activeElement: the element last clicked or focused (the body
  // when none). Attribute names compare case-insensitively; the value is the
  // attribute text with entities decoded. nullopt: no document or no such
  // attribute.
  [[nodiscard]] virtual std::optional<std::wstring> ActiveElementAttribute(const std::wstring& name,
                                                                          int frameIndex = kTopDocument) const = 0;
  // activeElement.href: a relative http link resolved against the document;
  // a javascript: link exactly as written (entities decoded, non-ASCII and
  // blanks left raw). nullopt: no document, or the element has no href.
  [[nodiscard]] virtual std::optional<std::wstring> ActiveElementHref(int frameIndex = kTopDocument) const = 0;
  // Number of first-level frames of the current document.
  virtual int FrameCount() const = 0;

  // document.open / write / writeln / close: builds the document from the
  // written markup. Open cancels a navigation still in progress (so
  // Navigate("about:blank") followed at once by Open/Write/Close keeps the
  // written document).
  virtual void DocumentOpen() = 0;
  virtual void DocumentWrite(const std::wstring& markup) = 0;
  virtual void DocumentWriteLine(const std::wstring& markup) = 0;
  virtual void DocumentClose() = 0;
  // parentWindow.scrollBy(dx, dy), pixels.
  virtual void ScrollBy(int dx, int dy) = 0;

  // Test hook: the links of the current page (top document first, then each
  // frame's) and a click on link n as the user would make it. False when n
  // is out of range.
  virtual std::vector<BrowserLink> Links() const = 0;
  [[nodiscard]] virtual bool ClickLink(int index) = 0;
};

enum class BrowserEngine { kBuiltIn, kPlatform };

struct BrowserViewOptions {
  RECT bounds{0, 0, 0, 0};
  bool visible = true;
  // Built-in browser: a request that receives nothing for this long ends in
  // the error page and OnNavigateError (0x800C000B), as a refused one does.
  int stallTimeoutMs = 30000;
};

// Chooses the engine once per process: environment variable
// ZUVO_BROWSER_ENGINE = "builtin" or "platform" forces it; otherwise the
// platform control is used only if a rendering check passes (it loads a
// test page and looks at the pixels it drew).
BrowserEngine ChosenBrowserEngine();

// A child window of parent. Never nullptr: falls back to the built-in
// browser when the platform control cannot be created.
std::unique_ptr<IBrowserView> CreateBrowserView(HWND parent, const BrowserViewOptions& options = {});

// Direct constructors, for tests and for forcing one engine.
std::unique_ptr<IBrowserView> CreateBuiltInBrowserView(HWND parent, const BrowserViewOptions& options = {});
// nullptr when the control cannot be created or hosted.
std::unique_ptr<IBrowserView> CreatePlatformBrowserView(HWND parent, const BrowserViewOptions& options = {});

}  // namespace zuvo::browser
