// Navigation and event sequencing of the built-in browser with a fake
// fetcher: events only from RunPending, in the platform control's order;
// the clicked link is the active element when new-window is raised.
#include <gtest/gtest.h>

#include <map>

#include "platform/browser/core/browser_session.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }
std::u16string U16(std::string_view s) { return Utf8ToUtf16(s); }

// Cancel also removes the id from started, so IdFor no longer finds a cancelled fetch. Tests erase
// entries themselves once they have answered them.
class FakeFetcher : public IFetcher {
 public:
  void Start(int id, const std::u16string& url) override { started[id] = url; order.push_back(id); }
  void Cancel(int id) override { cancelled.push_back(id); started.erase(id); }
  std::map<int, std::u16string> started;
  std::vector<int> order;
  std::vector<int> cancelled;
  // Returns 0 when no started fetch has that URL; the map iterates by id, so the lowest id wins on
  // a shared URL.
  int IdFor(std::u16string_view url) const {
    for (const auto& [id, u] : started) if (u == url) return id;
    return 0;
  }
};

// Only counts calls; it never runs anything, so every test calls RunPending itself.
class FakeHost : public ISessionHost {
 public:
  void RequestRun() override { ++runRequests; }
  void DocumentChanged() override { ++documentChanges; }
  int runRequests = 0;
  int documentChanges = 0;
};

// Records events as text; the handlers may act on the session.
class Recorder : public ISessionEvents {
 public:
  // Binds to the fixture's own pointer, so a handler that deletes the session also nulls the
  // fixture's copy.
  explicit Recorder(BrowserSession*& session) : session_(session) {}
  void BeforeNavigate(const std::u16string& url, bool& cancel) override {
    log.push_back("before " + U8(url));
    cancel = cancelNavigation;
  }
  void DocumentComplete(const std::u16string& url, int frame) override {
    log.push_back("complete " + std::to_string(frame) + " " + U8(url));
    if (destroyOnComplete) { delete session_; session_ = nullptr; }
  }
  void NewWindow(const std::u16string& url, bool& cancel) override {
    // Read during the event itself, so the log shows which element is active at that moment.
    auto type = session_->ActiveElementAttribute(u"TYPE", -1);
    auto href = session_->ActiveElementHref(-1);
    log.push_back("newwindow " + U8(url) + " active=" + (href ? U8(*href) : "none") + " type=" + (type ? U8(*type) : "none"));
    cancel = cancelNewWindow;
  }
  void TitleChange(const std::u16string& title) override { log.push_back("title " + U8(title)); }
  void NavigateError(const std::u16string& url, int status) override {
    log.push_back("error " + U8(url) + " " + std::to_string(status));
  }
  std::vector<std::string> log;
  bool cancelNavigation = false;
  bool cancelNewWindow = true;
  bool destroyOnComplete = false;

 private:
  BrowserSession*& session_;
};

// A successful 200 reply holding UTF-8 HTML.
FetchResult Html(std::string body) {
  FetchResult r;
  r.ok = true;
  r.statusCode = 200;
  r.contentType = "text/html; charset=utf-8";
  r.body = std::move(body);
  return r;
}

class SessionTest : public ::testing::Test {
 protected:
  // fetcher and host are declared before session, so they exist when it is built and still live
  // when the destructor deletes it. Deleting a session a handler already nulled is a no-op.
  SessionTest() : session(new BrowserSession(fetcher, host)), recorder(session) { session->SetEvents(&recorder); }
  ~SessionTest() override { delete session; }

  // The first RunPending raises before-navigate and starts the fetch. The entry is then erased so
  // later checks on started see only new fetches. The second RunPending raises the reply's events.
  // A failed ASSERT ends only this helper, not the test.
  void Load(const std::u16string& url, std::string body) {
    session->Navigate(url);
    session->RunPending();
    int id = fetcher.IdFor(url);
    ASSERT_NE(id, 0);
    fetcher.started.erase(id);
    session->OnFetchDone(id, Html(std::move(body)));
    session->RunPending();
  }

  FakeFetcher fetcher;
  FakeHost host;
  BrowserSession* session;
  Recorder recorder;
};

// Its six links are numbered 0 to 5: rank, Flash, Web, Open, the Type=8 login and
// javascript:void(0). The target values differ in quoting and case.
const char kPortalPage[] =
    "<title>找游戏</title>"
    "<a href=\"rank.htm\">排行</a>"
    "<a target=\"_blank\" href=\"javascript:CALL_API('FlashTable','小 游戏|/t/a.jpg|/g/a.swf|%3Cul%3E')\">Flash</a>"
    "<a target=_BLANK href=\"javascript:CALL_API('WebTable','Web Game|t.jpg|http://g/?a=1&amp;b=2')\">Web</a>"
    "<a target='_blank' href=\"javascript:CALL_API('openTable','Tab|http://127.0.0.1/g.htm')\">Open</a>"
    "<a Type=\"8\" target=\"_blank\" href=\"login.htm\">登录</a>"
    "<a href=\"javascript:void(0)\">nothing</a>";

// Navigate only queues work and asks the host for a run; the session stays busy until the reply
// arrives.
TEST_F(SessionTest, NoEventInsideNavigate) {
  session->Navigate(u"http://h/a.htm");
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_TRUE(fetcher.started.empty());  // even the fetch waits for before-navigate
  EXPECT_GT(host.runRequests, 0);
  session->RunPending();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before http://h/a.htm"}));
  EXPECT_TRUE(session->Busy());
}

// Top-level completion reports frame -1, after the title.
TEST_F(SessionTest, LoadRaisesTitleThenDocumentComplete) {
  Load(u"http://h/find.htm", kPortalPage);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before http://h/find.htm", "title 找游戏",
                                                    "complete -1 http://h/find.htm"}));
  EXPECT_FALSE(session->Busy());
  EXPECT_EQ(U8(session->Title()), "找游戏");
  EXPECT_EQ(session->LocationUrl(), u"http://h/find.htm");
}

// OnFetchDone only queues its two events, the title and the completion.
TEST_F(SessionTest, EventsOfACompletedFetchWaitForRunPending) {
  session->Navigate(u"http://h/a.htm");
  session->RunPending();
  recorder.log.clear();
  session->OnFetchDone(fetcher.IdFor(u"http://h/a.htm"), Html("<title>A</title>"));
  EXPECT_TRUE(recorder.log.empty());
  session->RunPending();
  EXPECT_EQ(recorder.log.size(), 2u);
}

// Cancelling in BeforeNavigate leaves the session idle with no fetch started.
TEST_F(SessionTest, CancelledBeforeNavigateFetchesNothing) {
  recorder.cancelNavigation = true;
  session->Navigate(u"http://h/a.htm");
  session->RunPending();
  EXPECT_TRUE(fetcher.started.empty());
  EXPECT_FALSE(session->Busy());
}

// The relative href resolves against the page's directory. javascript: hrefs stay as written,
// apart from &amp; becoming &.
TEST_F(SessionTest, LinksAreListedInDocumentOrderWithResolvedHrefs) {
  Load(u"http://h/dir/find.htm", kPortalPage);
  auto links = session->Links();
  ASSERT_EQ(links.size(), 6u);
  EXPECT_EQ(U8(links[0].href), "http://h/dir/rank.htm");
  EXPECT_EQ(U8(links[1].href), "javascript:CALL_API('FlashTable','小 游戏|/t/a.jpg|/g/a.swf|%3Cul%3E')");
  EXPECT_EQ(U8(links[2].href), "javascript:CALL_API('WebTable','Web Game|t.jpg|http://g/?a=1&b=2')");
  EXPECT_EQ(U8(links[3].text), "Open");
}

// Links 1 to 4 all carry some spelling of _blank. The recorder cancels each new window by default,
// and the clicked link must be the active element while the event runs. "TYPE" finds the Type
// attribute of link 4 regardless of case.
TEST_F(SessionTest, CallApiLinksRaiseNewWindowWithTheLinkActive) {
  Load(u"http://h/find.htm", kPortalPage);
  struct Case { int link; const char* expected; };
  const Case cases[] = {
      // Blanks and non-ASCII stay raw in href; entities are decoded.
      {1, "newwindow javascript:CALL_API('FlashTable','小 游戏|/t/a.jpg|/g/a.swf|%3Cul%3E') "
          "active=javascript:CALL_API('FlashTable','小 游戏|/t/a.jpg|/g/a.swf|%3Cul%3E') type=none"},
      {2, "newwindow javascript:CALL_API('WebTable','Web Game|t.jpg|http://g/?a=1&b=2') "
          "active=javascript:CALL_API('WebTable','Web Game|t.jpg|http://g/?a=1&b=2') type=none"},
      {3, "newwindow javascript:CALL_API('openTable','Tab|http://127.0.0.1/g.htm') "
          "active=javascript:CALL_API('openTable','Tab|http://127.0.0.1/g.htm') type=none"},
      {4, "newwindow http://h/login.htm active=http://h/login.htm type=8"},
  };
  for (const auto& c : cases) {
    recorder.log.clear();
    ASSERT_TRUE(session->ClickLink(c.link));
    EXPECT_TRUE(recorder.log.empty()) << "raised inside the click";
    session->RunPending();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{c.expected}));
    EXPECT_TRUE(fetcher.started.empty()) << "a cancelled new window navigates nowhere";
  }
}

// Once allowed, a javascript: new window opens nothing, while an http one navigates this same
// session.
TEST_F(SessionTest, UncancelledNewWindowOpensHttpInPlaceAndIgnoresScript) {
  Load(u"http://h/find.htm", kPortalPage);
  recorder.cancelNewWindow = false;
  ASSERT_TRUE(session->ClickLink(1));
  session->RunPending();
  EXPECT_TRUE(fetcher.started.empty());
  ASSERT_TRUE(session->ClickLink(4));
  session->RunPending();
  EXPECT_NE(fetcher.IdFor(u"http://h/login.htm"), 0);
}

// A plain link raises only before-navigate. Indexes past the last link, or negative ones, make
// ClickLink return false.
TEST_F(SessionTest, PlainLinkNavigatesWithoutNewWindow) {
  Load(u"http://h/dir/find.htm", kPortalPage);
  recorder.log.clear();
  ASSERT_TRUE(session->ClickLink(0));
  session->RunPending();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before http://h/dir/rank.htm"}));
  ASSERT_TRUE(session->ClickLink(5));  // javascript: without target: nothing
  EXPECT_FALSE(session->ClickLink(6));
  EXPECT_FALSE(session->ClickLink(-1));
}

// _self and _top stay in place, so the _self script does nothing and _top navigates. A named
// target and a padded, mixed-case _blank each raise a new window.
TEST_F(SessionTest, TargetsThatOpenANewWindow) {
  Load(u"http://h/t.htm",
       "<a target=_self href=\"javascript:CALL_API('a','b')\">self</a>"
       "<a target=_TOP href=\"next.htm\">top</a>"
       "<a target=gamewin href=\"javascript:CALL_API('c','d')\">named</a>"
       "<a target=\" _Blank \" href=\"x.htm\">blank</a>");
  recorder.log.clear();
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(session->ClickLink(i));
    session->RunPending();
  }
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before http://h/next.htm",
                                                    "newwindow javascript:CALL_API('c','d') active=javascript:CALL_API('c','d') type=none",
                                                    "newwindow http://h/x.htm active=http://h/x.htm type=none"}));
}

// Without a clicked link the body is active and its attribute is found case-insensitively. It has
// no href, and a frame that does not exist yields nullopt.
TEST_F(SessionTest, ActiveElementDefaultsToBody) {
  Load(u"http://h/a.htm", "<body Type=\"x\">t</body>");
  EXPECT_EQ(session->ActiveElementAttribute(u"type", -1), u"x");
  EXPECT_EQ(session->ActiveElementHref(-1), std::nullopt);
  EXPECT_EQ(session->ActiveElementAttribute(u"type", 0), std::nullopt);  // no frame 0
}

// A 404 reply still counts as fetched. The log runs before-navigate, error, the error page's
// title, then completion, and the page shown is the long error document.
TEST_F(SessionTest, FailedLoadRaisesErrorThenShowsErrorPage) {
  session->Navigate(u"http://h/missing.htm");
  session->RunPending();
  FetchResult notFound;
  notFound.ok = true;
  notFound.statusCode = 404;
  notFound.body = "Not Found";
  session->OnFetchDone(fetcher.IdFor(u"http://h/missing.htm"), notFound);
  session->RunPending();
  ASSERT_EQ(recorder.log.size(), 4u);
  EXPECT_EQ(recorder.log[1], "error http://h/missing.htm 404");
  EXPECT_EQ(recorder.log[2], "title 无法显示此网页");
  EXPECT_EQ(recorder.log[3], "complete -1 http://h/missing.htm");
  auto outer = session->OuterHtml(-1);
  ASSERT_TRUE(outer.has_value());
  EXPECT_GT(outer->size(), 1000u);
}

// A default FetchResult, lacking the fields Html sets, is reported with kErrorCannotConnect rather
// than a status code.
TEST_F(SessionTest, ConnectionFailureUsesTheConnectCode) {
  session->Navigate(u"http://h/down.htm");
  session->RunPending();
  session->OnFetchDone(fetcher.IdFor(u"http://h/down.htm"), FetchResult{});
  session->RunPending();
  EXPECT_EQ(recorder.log[1], "error http://h/down.htm " + std::to_string(kErrorCannotConnect));
}

// The top reply starts one fetch per iframe, and completion waits for both. Frames complete in
// frame-index order even though f2 answered first, then the top level completes. Frame links carry
// their frame index, and a click makes the link active only in that frame.
TEST_F(SessionTest, FramesCompleteFirstThenTopLevel) {
  session->Navigate(u"http://h/top.htm");
  session->RunPending();
  session->OnFetchDone(fetcher.IdFor(u"http://h/top.htm"),
                       Html("<title>Top</title><iframe src=\"f1.htm\"></iframe><iframe src=\"f2.htm\"></iframe>"));
  session->RunPending();
  EXPECT_EQ(recorder.log.size(), 1u);  // waits for the frames
  EXPECT_TRUE(session->Busy());
  session->OnFetchDone(fetcher.IdFor(u"http://h/f2.htm"), Html("<a target=_blank href=\"javascript:CALL_API('openTable','F|u')\">f</a>"));
  session->OnFetchDone(fetcher.IdFor(u"http://h/f1.htm"), Html("one"));
  session->RunPending();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before http://h/top.htm", "title Top", "complete 0 http://h/f1.htm",
                                                    "complete 1 http://h/f2.htm", "complete -1 http://h/top.htm"}));
  EXPECT_EQ(session->FrameCount(), 2);
  auto links = session->Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].frameIndex, 1);
  ASSERT_TRUE(session->ClickLink(0));
  EXPECT_EQ(session->ActiveElementHref(1), u"javascript:CALL_API('openTable','F|u')");
  EXPECT_EQ(session->ActiveElementHref(-1), std::nullopt);
}

// The old fetch is cancelled at once, inside Navigate, and its late reply is dropped, so only B's
// title and completion land.
TEST_F(SessionTest, NewNavigationCancelsTheOldFetchAndIgnoresItsReply) {
  session->Navigate(u"http://h/a.htm");
  session->RunPending();
  int oldId = fetcher.IdFor(u"http://h/a.htm");
  session->Navigate(u"http://h/b.htm");
  EXPECT_EQ(fetcher.cancelled, (std::vector<int>{oldId}));
  session->RunPending();
  session->OnFetchDone(oldId, Html("<title>A</title>"));
  session->OnFetchDone(fetcher.IdFor(u"http://h/b.htm"), Html("<title>B</title>"));
  session->RunPending();
  EXPECT_EQ(U8(session->Title()), "B");
  EXPECT_EQ(recorder.log.back(), "complete -1 http://h/b.htm");
}

// Open, write and close replace the pending blank navigation, so only the title event is raised.
// The written pieces join into one document, and the URL loses its trailing blank.
TEST_F(SessionTest, WrittenDocumentWinsOverThePendingBlankNavigation) {
  session->Navigate(u"about:blank ");
  session->DocumentOpen();
  session->DocumentWrite(u"<html><head><title>Keys</title></head><body><ul class=\"game_keyboard\">");
  session->DocumentWrite(u"<li><span class=\"ico_c_left\"></span>左</li></ul></body></html>");
  session->DocumentClose();
  session->RunPending();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"title Keys"}));
  EXPECT_EQ(session->LocationUrl(), u"about:blank");
  EXPECT_EQ(U8(*session->OuterHtml(-1)),
            "<HTML><HEAD><TITLE>Keys</TITLE></HEAD>\r\n<BODY><UL class=\"game_keyboard\"><LI><SPAN "
            "class=\"ico_c_left\"></SPAN>左</LI></UL></BODY></HTML>");
}

// about:blank completes through RunPending alone, with no fetch, and leaves the empty skeleton.
TEST_F(SessionTest, BlankNavigationNeedsNoFetch) {
  session->Navigate(u"about:blank");
  session->RunPending();
  session->RunPending();
  EXPECT_TRUE(fetcher.started.empty());
  EXPECT_EQ(recorder.log.back(), "complete -1 about:blank");
  EXPECT_EQ(U8(*session->OuterHtml(-1)), "<HTML><HEAD></HEAD>\r\n<BODY></BODY></HTML>");
}

TEST_F(SessionTest, UntitledPageRaisesNoTitleChange) {
  // A page without a title keeps whatever caption its owner gave the tab.
  Load(u"http://h/game.htm", "<p>no title</p>");
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before http://h/game.htm", "complete -1 http://h/game.htm"}));
}

// The fixture's pointer is nulled by the recorder, so its destructor deletes nothing.
TEST_F(SessionTest, HandlerMayDestroyTheSession) {
  recorder.destroyOnComplete = true;
  Load(u"http://h/a.htm", "x");  // must not touch the deleted session afterwards
  EXPECT_EQ(session, nullptr);
}

// Stop freezes the GIF's animation; Refresh restarts it and fetches again. Load erased the first
// fetch, so IdFor can only find the new one.
TEST_F(SessionTest, StopFreezesAndRefreshReloads) {
  Load(u"http://h/a.gif", "GIF89a");
  session->Stop();
  EXPECT_FALSE(session->AnimationsRunning());
  session->Refresh();
  EXPECT_TRUE(session->AnimationsRunning());
  EXPECT_NE(fetcher.IdFor(u"http://h/a.gif"), 0);
}

}  // namespace
}  // namespace zuvo::browser
