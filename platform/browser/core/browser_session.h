#pragma once
// The built-in browser's navigation and event sequencing, free of Win32:
// navigate, fetch (through IFetcher), build the document, load first-level
// frames, then raise the events in the platform control's order. Every
// event is queued and raised from RunPending, which the host calls from its
// message loop after it was asked to (ISessionHost::RequestRun) -- so no
// event ever fires inside the call that caused it.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/browser/core/dom.h"

namespace zuvo::browser {

inline constexpr int kSessionTopDocument = -1;

// Failure codes of navigations that have no HTTP status (the platform's
// INET_E_* values as signed numbers).
inline constexpr int kErrorCannotConnect = static_cast<int>(0x800C0004u);
inline constexpr int kErrorResourceNotFound = static_cast<int>(0x800C0005u);
inline constexpr int kErrorTimedOut = static_cast<int>(0x800C000Bu);

struct FetchResult {
  bool ok = false;      // a reply arrived (any HTTP status)
  int statusCode = 0;   // HTTP status; 200 for a local file; failure code when !ok
  std::string contentType;
  std::string body;
  std::u16string finalUrl;  // after redirects; "" = the requested URL
};

class IFetcher {
 public:
  virtual ~IFetcher() = default;
  // Starts fetching; the host later hands the result to OnFetchDone.
  virtual void Start(int requestId, const std::u16string& url) = 0;
  virtual void Cancel(int requestId) = 0;
};

class ISessionHost {
 public:
  virtual ~ISessionHost() = default;
  // Call BrowserSession::RunPending soon, from the message loop.
  virtual void RequestRun() = 0;
  // The shown document (or a frame of it) was replaced: lay out and repaint.
  virtual void DocumentChanged() = 0;
};

class ISessionEvents {
 public:
  virtual ~ISessionEvents() = default;
  virtual void BeforeNavigate(const std::u16string& url, bool& cancel) = 0;
  virtual void DocumentComplete(const std::u16string& url, int frameIndex) = 0;
  virtual void NewWindow(const std::u16string& url, bool& cancel) = 0;
  virtual void TitleChange(const std::u16string& title) = 0;
  virtual void NavigateError(const std::u16string& url, int statusCode) = 0;
};

struct SessionLink {
  std::u16string href;
  std::u16string target;
  std::u16string text;
  int frameIndex = kSessionTopDocument;
  const Node* element = nullptr;
};

class BrowserSession {
 public:
  BrowserSession(IFetcher& fetcher, ISessionHost& host);
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  void SetEvents(ISessionEvents* events) { events_ = events; }

  void Navigate(const std::u16string& url);
  void Refresh();
  void Stop();
  bool Busy() const { return busy_; }
  // False after Stop, true again after Refresh or a navigation.
  bool AnimationsRunning() const { return animationsRunning_; }

  // The host hands fetch results here (on the UI thread).
  void OnFetchDone(int requestId, FetchResult result);
  // Runs queued work and raises queued events. Safe if an event handler
  // destroys the session.
  void RunPending();

  const std::u16string& LocationUrl() const { return location_; }
  std::u16string Title() const;
  const Document* TopDocument() const { return top_.document.get(); }
  const Document* FrameDocument(int index) const;
  int FrameCount() const { return static_cast<int>(frames_.size()); }

  std::optional<std::u16string> OuterHtml(int frameIndex) const;
  std::optional<std::u16string> ActiveElementAttribute(const std::u16string& name, int frameIndex) const;
  std::optional<std::u16string> ActiveElementHref(int frameIndex) const;
  const Node* ActiveElement(int frameIndex) const;

  void DocumentOpen();
  void DocumentWrite(const std::u16string& markup);
  void DocumentClose();

  std::vector<SessionLink> Links() const;
  // As the user's click: the link becomes the active element of its
  // document, then (queued) new-window or a navigation follows.
  [[nodiscard]] bool ClickLink(int index);

 private:
  struct DocState {
    std::unique_ptr<Document> document;
    const Node* active = nullptr;
  };

  void Post(std::function<void()> task);
  void CancelFetches();
  void StartTopFetch(const std::u16string& url);
  void InstallTop(std::unique_ptr<Document> document, const std::u16string& url);
  void FinishLoad();
  const DocState* State(int frameIndex) const;

  IFetcher& fetcher_;
  ISessionHost& host_;
  ISessionEvents* events_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::deque<std::function<void()>> tasks_;

  int generation_ = 0;
  int nextRequestId_ = 1;
  int topRequest_ = 0;
  std::u16string pendingUrl_;
  std::unordered_map<int, int> frameRequests_;  // request id -> frame index

  DocState top_;
  std::vector<DocState> frames_;
  std::u16string location_;
  bool busy_ = false;
  bool animationsRunning_ = true;
  bool writing_ = false;
  bool writtenDocument_ = false;
  std::u16string writeBuffer_;
};

}  // namespace zuvo::browser
