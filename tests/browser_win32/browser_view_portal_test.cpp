// The built-in browser view against the local test portal (portal/server.py,
// started by run_with_portal.py): portal pages, every game link, the account
// replies and their cookie, the GBK page.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "message_pump.h"
#include "platform/browser/browser_view.h"

namespace zuvo::browser {
namespace {

// Reads the portal base from the environment; the result is empty when the variable is unset, and
// SetUp rejects that.
std::wstring Portal() {
  wchar_t buffer[256] = {};
  ::GetEnvironmentVariableW(L"ZUVO_PORTAL_URL", buffer, 256);
  return buffer;  // ends in "/"
}

std::wstring Reduce(std::wstring text) {
  // Each piece is erased everywhere, in list order: angle brackets, slashes, the upper-case
  // HEAD/BODY/HTML names and all whitespace. A reply serialized as
  // "<HTML><HEAD></HEAD>\r\n<BODY>0</BODY></HTML>" therefore reduces to "0".
  for (const wchar_t* piece : {L"<", L">", L"/", L"HEAD", L"BODY", L"HTML", L"\n", L"\r", L"\t", L" "}) {
    for (std::size_t at; (at = text.find(piece)) != std::wstring::npos;) text.erase(at, wcslen(piece));
  }
  return text;
}

class Events : public IBrowserEvents {
 public:
  // Only top-document completions are counted; Load waits on this count.
  void OnDocumentComplete(const std::wstring&, int frame) override { completions += frame == kTopDocument; }
  void OnNewWindow(const std::wstring& url, bool& cancel) override {
    newWindowUrl = url;
    // The active element is read inside the callback, while it is still the link that was clicked.
    // Cancelling keeps the view from opening anything.
    activeHref = view->ActiveElementHref().value_or(L"");
    cancel = true;
    ++newWindows;
  }
  void OnNavigateError(const std::wstring&, int status) override { lastError = status; }
  IBrowserView* view = nullptr;
  int completions = 0, newWindows = 0, lastError = 0;
  std::wstring newWindowUrl, activeHref;
};

class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Portal().empty()) << "run through portal/run_with_portal.py";
    // A plain STATIC popup hosts the view, which fills its 800x600 area.
    host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    BrowserViewOptions options;
    options.bounds = RECT{0, 0, 800, 600};
    view_ = CreateBrowserView(host_, options);
    ASSERT_TRUE(view_);
    events_.view = view_.get();
    view_->SetEvents(&events_);
  }
  void TearDown() override {
    view_.reset();
    ::DestroyWindow(host_);
  }
  // Waits up to 15 s by default for the condition while pumping messages.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 15000) {
    return zuvo::PumpMessagesUntil(done, timeoutMs);
  }
  void Load(const std::wstring& url) {
    int before = events_.completions;
    view_->Navigate(url);
    // Load waits for one more top-level completion than before the call. A failing ASSERT here
    // returns only from Load, and the test body goes on.
    ASSERT_TRUE(PumpUntil([&] { return events_.completions > before; }));
  }

  HWND host_ = nullptr;
  std::unique_ptr<IBrowserView> view_;
  Events events_;
};

TEST_F(PortalTest, EveryGameLinkOfEverySectionRaisesNewWindowWithItsHref) {
  // The client's address builders produce the doubled slash.
  for (const wchar_t* section : {L"/tarnel/html/topleft/0.html", L"/tarnel/html/hot/rank.htm",
                                 L"/tarnel/html/pondrix/index.htm", L"/tarnel/html/left/0/0.html"}) {
    // Portal() ends in "/" and each section starts with "/", which gives the doubled slash.
    Load(Portal() + section);
    EXPECT_EQ(events_.lastError, 0) << section;
    EXPECT_FALSE(view_->Title().empty());
    auto links = view_->Links();
    int callApi = 0;
    for (int i = 0; i < static_cast<int>(links.size()); ++i) {
      // Only links whose href starts with the CALL_API call are exercised. Each must target _blank
      // and, when clicked by its index, raise exactly its own href. That href must have "&amp;"
      // decoded and end in ")", so it was not cut short.
      if (links[i].href.find(L"javascript:CALL_API(") != 0) continue;
      ++callApi;
      EXPECT_EQ(links[i].target, L"_blank");
      int before = events_.newWindows;
      ASSERT_TRUE(view_->ClickLink(i));
      ASSERT_TRUE(PumpUntil([&] { return events_.newWindows > before; }));
      EXPECT_EQ(events_.newWindowUrl, links[i].href);
      EXPECT_EQ(events_.activeHref, links[i].href);
      EXPECT_EQ(events_.newWindowUrl.find(L"&amp;"), std::wstring::npos);
      EXPECT_EQ(events_.newWindowUrl.back(), L')');
    }
    // Every section must hold at least one such link.
    EXPECT_GT(callApi, 0) << section;
  }
}

TEST_F(PortalTest, ChineseAndBlankNamesStayRawInTheLink) {
  Load(Portal() + L"/tarnel/html/hot/rank.htm");
  bool found = false;
  // The game name with its Chinese characters and blank must appear in the href as written, not
  // percent-encoded.
  for (const auto& link : view_->Links()) found = found || link.href.find(L"熊猫 跳跳") != std::wstring::npos;
  EXPECT_TRUE(found);
}

TEST_F(PortalTest, LoginReplyReducesToZeroAndItsCookieReachesTheSpacePage) {
  Load(Portal() + L"/my/space1.php");
  auto links = view_->Links();
  ASSERT_GE(links.size(), 2u);
  ASSERT_TRUE(view_->ClickLink(0));
  // The fixture is fresh, so the first click is new-window number 1. Its active element must carry
  // Type "8".
  ASSERT_TRUE(PumpUntil([&] { return events_.newWindows == 1; }));
  EXPECT_EQ(view_->ActiveElementAttribute(L"type"), std::wstring(L"8"));
  Load(Portal() + L"/my/login.php?username=player&password=wrong&cookiesstate=0");
  std::wstring failed = Reduce(view_->OuterHtml().value_or(L""));
  // The wrong-password reply must not reduce to "0", and it must stay short. An error page reduces
  // to more than 1000 characters, as GbkPageAndMissingPage expects.
  EXPECT_NE(failed, L"0");
  EXPECT_LE(failed.size(), 1000u);
  Load(Portal() + L"/my/login.php?username=player&password=secret&cookiesstate=1");
  // With the right password and cookiesstate=1, the reply reduces to "0". The next load of the
  // space page shows the greeting only if the cookie from this reply was sent.
  EXPECT_EQ(Reduce(view_->OuterHtml().value_or(L"")), L"0");
  Load(Portal() + L"/my/space1.php");
  EXPECT_NE(view_->OuterHtml().value_or(L"").find(L"欢迎你，player！"), std::wstring::npos);
}

TEST_F(PortalTest, SearchKeywordAsTypedReachesThePortal) {
  // Typed as is: blank and Chinese; the view sends them percent-encoded UTF-8.
  Load(Portal() + L"/tarnel/php/search.php?keyword=熊猫 跳");
  // The title echoes the keyword decoded back to the typed text.
  EXPECT_EQ(view_->Title(), L"搜索：熊猫 跳");
  EXPECT_NE(view_->OuterHtml().value_or(L"").find(L"共 1 个"), std::wstring::npos);
}

TEST_F(PortalTest, GbkPageAndMissingPage) {
  // No leading slash is needed here, since Portal() already ends in "/". The title must come out
  // decoded from GBK.
  Load(Portal() + L"tarnel/html/gbk.html");
  EXPECT_EQ(view_->Title(), L"GBK编码页面");
  Load(Portal() + L"tarnel/html/no-such-page.html");
  // A missing page raises the 404 status and still shows a long error page.
  EXPECT_EQ(events_.lastError, 404);
  EXPECT_GT(Reduce(view_->OuterHtml().value_or(L"")).size(), 1000u);
}

}  // namespace
}  // namespace zuvo::browser
