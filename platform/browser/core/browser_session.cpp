/*
 * Drives the built-in browser's loading and events. Navigate queues BeforeNavigate, and the queued
 * task starts the top fetch. OnFetchDone installs the document or an error page and starts one
 * fetch per first-level frame. When the last request answers, FinishLoad queues the title and
 * DocumentComplete events. Every queued task captures generation_, and Navigate, Refresh, Stop and
 * DocumentOpen bump it, so stale work drops itself. The shared alive_ flag lets queued code stop
 * once a handler has destroyed the session. DocumentOpen, Write and Close build a page from markup
 * instead, without fetching.
 */
#include "platform/browser/core/browser_session.h"

#include "platform/browser/core/outer_html.h"
#include "platform/browser/core/page_document.h"
#include "platform/browser/core/tree_builder.h"
#include "platform/browser/core/url.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

bool IsAboutBlank(const std::u16string& url) { return EqualsIgnoreAsciiCase(url, u"about:blank"); }

// No reply fails, and so does any status of 400 or more: the body of a 404 reply is replaced by
// the built-in error page.
bool Failed(const FetchResult& result) { return !result.ok || result.statusCode >= 400; }

// A failed result with statusCode 0 reports kErrorCannotConnect; otherwise its own status or
// failure code is kept.
int FailureCode(const FetchResult& result) { return result.statusCode != 0 ? result.statusCode : kErrorCannotConnect; }

}  // namespace

BrowserSession::BrowserSession(IFetcher& fetcher, ISessionHost& host) : fetcher_(fetcher), host_(host) {}

// Clears the shared flag first, so a RunPending still on the stack stops looping, then cancels
// every outstanding request.
BrowserSession::~BrowserSession() {
  *alive_ = false;
  CancelFetches();
}

void BrowserSession::Post(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  host_.RequestRun();
}

// Holds its own copy of the flag. If a task destroys the session, the copy still reads false and
// ends the loop before tasks_ is touched. Tasks posted during the loop run in the same loop.
void BrowserSession::RunPending() {
  auto alive = alive_;
  while (*alive && !tasks_.empty()) {
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
  }
}

void BrowserSession::CancelFetches() {
  if (topRequest_) fetcher_.Cancel(topRequest_);
  topRequest_ = 0;
  for (const auto& [id, frame] : frameRequests_) fetcher_.Cancel(id);
  frameRequests_.clear();
}

void BrowserSession::Navigate(const std::u16string& rawUrl) {
  std::u16string url = TrimUrl(rawUrl);
  int generation = ++generation_;
  CancelFetches();
  writing_ = false;
  busy_ = true;
  animationsRunning_ = true;
  pendingUrl_ = url;
  // BeforeNavigate is raised from the queue, never inside Navigate itself.
  Post([this, url, generation] {
    if (generation != generation_) return;
    bool cancel = false;
    if (events_) {
      auto alive = alive_;
      events_->BeforeNavigate(url, cancel);
      // A handler may have destroyed the session or started another navigation; in either case
      // nothing of this one may continue.
      if (!*alive || generation != generation_) return;
    }
    // A cancelled navigation keeps the current document and location; only busy and the pending
    // URL are reset.
    if (cancel) {
      busy_ = false;
      pendingUrl_.clear();
      return;
    }
    StartTopFetch(url);
  });
}

void BrowserSession::StartTopFetch(const std::u16string& url) {
  pendingUrl_ = url;
  // An empty URL or about:blank is not fetched. A blank document is installed from a posted task,
  // still through InstallTop, so FinishLoad and its events follow as usual.
  if (url.empty() || IsAboutBlank(url)) {
    int generation = generation_;
    Post([this, url, generation] {
      if (generation != generation_) return;
      InstallTop(BuildBlankDocument(u"about:blank"), u"about:blank");
    });
    return;
  }
  // Ids start at 1, so 0 in topRequest_ means no top request is outstanding.
  topRequest_ = nextRequestId_++;
  fetcher_.Start(topRequest_, url);
}

void BrowserSession::Refresh() {
  // There is nothing to reload before the first document, and a written document has no source to
  // fetch again. Unlike Navigate, a reload raises no BeforeNavigate.
  if (location_.empty() || writtenDocument_) return;
  ++generation_;
  CancelFetches();
  busy_ = true;
  animationsRunning_ = true;
  host_.DocumentChanged();
  StartTopFetch(location_);
}

void BrowserSession::Stop() {
  // The new generation drops any queued BeforeNavigate, install or completion events. The shown
  // document stays; only loading and animation stop.
  ++generation_;
  CancelFetches();
  busy_ = false;
  animationsRunning_ = false;
  host_.DocumentChanged();
}

void BrowserSession::OnFetchDone(int requestId, FetchResult result) {
  if (requestId != 0 && requestId == topRequest_) {
    topRequest_ = 0;
    // A redirect's final URL names the document; without one, the requested URL does.
    std::u16string url = result.finalUrl.empty() ? pendingUrl_ : result.finalUrl;
    if (Failed(result)) {
      int generation = generation_;
      int code = FailureCode(result);
      // The error event names the requested URL. It is queued before InstallTop, so it is raised
      // ahead of the error page's DocumentComplete.
      std::u16string failedUrl = pendingUrl_;
      Post([this, failedUrl, code, generation] {
        if (generation == generation_ && events_) events_->NavigateError(failedUrl, code);
      });
      InstallTop(BuildErrorDocument(failedUrl, code), failedUrl);
    } else {
      InstallTop(BuildDocument(result.body, result.contentType, url), url);
    }
    return;
  }
  auto frame = frameRequests_.find(requestId);
  if (frame == frameRequests_.end()) return;  // cancelled or stale
  int index = frame->second;
  frameRequests_.erase(frame);
  // The frame's element is looked up again by index in the current top document, and its src is
  // resolved again, to name the frame's document.
  const Node* element = CollectFrames(*top_.document)[index];
  std::u16string url = ResolveUrl(location_, *element->FindAttribute(u"src"));
  if (Failed(result)) {
    frames_[index].document = BuildErrorDocument(url, FailureCode(result));
  } else {
    frames_[index].document = BuildDocument(result.body, result.contentType, result.finalUrl.empty() ? url : result.finalUrl);
  }
  // An active element of the replaced frame document would point into freed nodes, so it goes back
  // to none.
  frames_[index].active = nullptr;
  host_.DocumentChanged();
  // The load finishes only when no frame request and no top request is outstanding.
  if (frameRequests_.empty() && topRequest_ == 0) FinishLoad();
}

// Replaces the whole page: new top document, no active element, no frames yet. Each frame with a
// real src is fetched; empty, about:blank and javascript: sources get a blank document at once.
// For example, three iframes, one of them about:blank, start two fetches.
void BrowserSession::InstallTop(std::unique_ptr<Document> document, const std::u16string& url) {
  top_.document = std::move(document);
  top_.active = nullptr;
  location_ = url;
  pendingUrl_.clear();
  writtenDocument_ = false;
  frames_.clear();
  std::vector<const Node*> frameElements = CollectFrames(*top_.document);
  frames_.resize(frameElements.size());
  for (std::size_t i = 0; i < frameElements.size(); ++i) {
    const std::u16string* src = frameElements[i]->FindAttribute(u"src");
    std::u16string frameUrl = src ? ResolveUrl(url, *src) : std::u16string();
    if (frameUrl.empty() || IsAboutBlank(TrimUrl(frameUrl)) || IsJavascriptUrl(frameUrl)) {
      frames_[i].document = BuildBlankDocument(u"about:blank");
      continue;
    }
    int id = nextRequestId_++;
    frameRequests_[id] = static_cast<int>(i);
    fetcher_.Start(id, frameUrl);
  }
  host_.DocumentChanged();
  // A page with no frames to fetch completes at once.
  if (frameRequests_.empty()) FinishLoad();
}

// Busy clears now, but the events are queued. The title comes first, only if it is non-empty, then
// one DocumentComplete per loaded frame in index order, and the top level last. After each event,
// alive and generation are checked again.
void BrowserSession::FinishLoad() {
  busy_ = false;
  int generation = generation_;
  Post([this, generation] {
    if (generation != generation_ || !top_.document) return;
    if (!events_) return;
    auto alive = alive_;
    std::u16string title = top_.document->Title();
    if (!title.empty()) {
      events_->TitleChange(title);
      if (!*alive || generation != generation_) return;
    }
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      if (!frames_[i].document) continue;
      std::u16string frameUrl = frames_[i].document->url;
      events_->DocumentComplete(frameUrl, static_cast<int>(i));
      if (!*alive || generation != generation_) return;
    }
    events_->DocumentComplete(location_, kSessionTopDocument);
  });
}

std::u16string BrowserSession::Title() const { return top_.document ? top_.document->Title() : std::u16string(); }

const Document* BrowserSession::FrameDocument(int index) const {
  const DocState* state = State(index);
  return state ? state->document.get() : nullptr;
}

const BrowserSession::DocState* BrowserSession::State(int frameIndex) const {
  // Any index other than the top one must name an existing frame that already has a document. A
  // frame still loading reads as absent.
  if (frameIndex == kSessionTopDocument) return top_.document ? &top_ : nullptr;
  if (frameIndex < 0 || frameIndex >= static_cast<int>(frames_.size())) return nullptr;
  return frames_[frameIndex].document ? &frames_[frameIndex] : nullptr;
}

const Node* BrowserSession::ActiveElement(int frameIndex) const {
  const DocState* state = State(frameIndex);
  if (!state) return nullptr;
  // With no clicked element, the body stands in, as document.activeElement does.
  return state->active ? state->active : state->document->Body();
}

std::optional<std::u16string> BrowserSession::OuterHtml(int frameIndex) const {
  const DocState* state = State(frameIndex);
  if (!state) return std::nullopt;
  return DocumentOuterHtml(*state->document);
}

std::optional<std::u16string> BrowserSession::ActiveElementAttribute(const std::u16string& name, int frameIndex) const {
  const Node* element = ActiveElement(frameIndex);
  if (!element) return std::nullopt;
  const std::u16string* value = element->FindAttribute(name);
  if (!value) return std::nullopt;
  return *value;
}

std::optional<std::u16string> BrowserSession::ActiveElementHref(int frameIndex) const {
  const Node* element = ActiveElement(frameIndex);
  if (!element || !element->FindAttribute(u"href")) return std::nullopt;
  // ActiveElement succeeded, so State is non-null here. The href is resolved against that
  // document's own URL.
  return HrefProperty(*element, State(frameIndex)->document->url);
}

void BrowserSession::DocumentOpen() {
  // Bumping the generation keeps a queued BeforeNavigate or about:blank install from replacing the
  // written page. pendingUrl_ is kept so DocumentClose can name the result.
  ++generation_;
  CancelFetches();
  busy_ = false;
  writing_ = true;
  writeBuffer_.clear();
}

void BrowserSession::DocumentWrite(const std::u16string& markup) {
  // A write without an Open opens first; later writes only append.
  if (!writing_) DocumentOpen();
  writeBuffer_ += markup;
}

void BrowserSession::DocumentClose() {
  if (!writing_) return;
  writing_ = false;
  // A navigation the open cut short (typically to about:blank) names the
  // written document, as it does in the platform control.
  std::u16string url = !pendingUrl_.empty() ? pendingUrl_ : (location_.empty() ? u"about:blank" : location_);
  // Any letter case of about:blank becomes "about:blank", e.g. "ABOUT:BLANK".
  if (IsAboutBlank(url)) url = u"about:blank";
  pendingUrl_.clear();
  top_.document = ParseHtml(writeBuffer_, url);
  top_.active = nullptr;
  location_ = url;
  frames_.clear();
  writeBuffer_.clear();
  // Refresh leaves a written page alone. Its frames are not loaded, no DocumentComplete is raised,
  // and only a non-empty title is announced.
  writtenDocument_ = true;
  host_.DocumentChanged();
  std::u16string title = top_.document->Title();
  int generation = generation_;
  if (!title.empty()) {
    Post([this, title, generation] {
      if (generation == generation_ && events_) events_->TitleChange(title);
    });
  }
}

std::vector<SessionLink> BrowserSession::Links() const {
  std::vector<SessionLink> links;
  // The top document comes first, then each frame in index order; a frame still loading adds
  // nothing. ClickLink indexes into this order.
  auto add = [&](const Document* document, int frameIndex) {
    if (!document) return;
    for (auto& link : CollectLinks(*document)) {
      links.push_back({std::move(link.href), std::move(link.target), std::move(link.text), frameIndex, link.element});
    }
  };
  add(top_.document.get(), kSessionTopDocument);
  for (std::size_t i = 0; i < frames_.size(); ++i) add(frames_[i].document.get(), static_cast<int>(i));
  return links;
}

bool BrowserSession::ClickLink(int index) {
  // The list is rebuilt on every click, so an index only has meaning against the current page.
  std::vector<SessionLink> links = Links();
  if (index < 0 || index >= static_cast<int>(links.size())) return false;
  SessionLink link = std::move(links[index]);
  // The link becomes active before any event, so a NewWindow handler can already read it through
  // ActiveElementHref.
  if (link.frameIndex == kSessionTopDocument) top_.active = link.element;
  else frames_[link.frameIndex].active = link.element;
  std::u16string href = link.href;
  bool javascript = IsJavascriptUrl(href);
  // "_blank" or the name of a window that does not exist opens a new one.
  std::u16string target = TrimUrl(link.target);
  // Targets are compared without regard to case. For example, "_BLANK" or "results" asks for a new
  // window, and "_Self" does not.
  bool newWindow = !target.empty() && !EqualsIgnoreAsciiCase(target, u"_self") &&
                   !EqualsIgnoreAsciiCase(target, u"_top") && !EqualsIgnoreAsciiCase(target, u"_parent");
  if (newWindow) {
    // This queued task checks no generation, so it still runs after a navigation that started in
    // between.
    Post([this, href, javascript] {
      bool cancel = false;
      if (events_) {
        auto alive = alive_;
        events_->NewWindow(href, cancel);
        if (!*alive) return;
      }
      // Not cancelled: script does not run here; other links open in place.
      if (!cancel && !javascript) Navigate(href);
    });
    return true;
  }
  // javascript:, empty and fragment-only links such as "#top" only change the active element.
  if (javascript || href.empty() || href[0] == u'#') return true;
  Navigate(href);
  return true;
}

}  // namespace zuvo::browser
