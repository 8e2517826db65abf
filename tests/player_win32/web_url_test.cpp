// WebURL with the real built-in browser view and a tab item of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/win32/message_pump.h"
#include "common/win32/wide.h"
#include "player/win32/web_url.h"
#include "tests/controls/fakes.h"

namespace zuvo::player {
namespace {

std::wstring TempFolder() {
  wchar_t tmp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, tmp);
  // A per-process folder under the temp path; repeated calls reuse it, since the path is returned
  // whether or not the folder already existed.
  std::wstring dir = std::wstring(tmp) + L"zuvo-weburl-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  ::CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

std::wstring WritePage(const std::wstring& name, const std::string& html) {
  const std::wstring path = TempFolder() + name;
  // Binary mode keeps the page's bytes exactly as written, with no newline translation.
  std::ofstream(path.c_str(), std::ios::binary) << html;
  return path;
}

// A view that stands in for the browser: it remembers who listens and, like
// the platform control torn down in the middle of a load, raises one last
// title change from its destructor to whoever still listens then.
class TearDownTitleView final : public zuvo::browser::IBrowserView {
 public:
  // A plain STATIC child sized to the requested bounds gives the page a real window to place and
  // measure.
  TearDownTitleView(HWND parent, const zuvo::browser::BrowserViewOptions& options)
      : hwnd_(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, options.bounds.left, options.bounds.top,
                                options.bounds.right - options.bounds.left, options.bounds.bottom - options.bounds.top,
                                parent, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {}
  ~TearDownTitleView() override {
    // Fires only if a listener is still set at destruction, so a host that clears the events first
    // receives nothing.
    if (events_) events_->OnTitleChange(L"late title");
    ::DestroyWindow(hwnd_);
  }
  HWND Window() const override { return hwnd_; }
  void SetEvents(zuvo::browser::IBrowserEvents* events) override { events_ = events; }
  void SetBounds(const RECT&) override {}
  void Navigate(const std::wstring&) override {}
  void NavigateUnrecorded(const std::wstring&) override {}
  void Refresh() override {}
  void Stop() override {}
  void SetVisible(bool) override {}
  bool Visible() const override { return false; }
  void SetSilent(bool) override {}
  // Always busy, so the view behaves like one stuck in the middle of a load.
  bool Busy() const override { return true; }
  std::wstring LocationUrl() const override { return {}; }
  std::wstring Title() const override { return {}; }
  std::optional<std::wstring> OuterHtml(int) const override { return std::nullopt; }
  std::optional<std::wstring> ActiveElementAttribute(const std::wstring&, int) const override { return std::nullopt; }
  std::optional<std::wstring> ActiveElementHref(int) const override { return std::nullopt; }
  int FrameCount() const override { return 0; }
  void DocumentOpen() override {}
  void DocumentWrite(const std::wstring&) override {}
  void DocumentWriteLine(const std::wstring&) override {}
  void DocumentClose() override {}
  void ScrollBy(int, int) override {}
  std::vector<zuvo::browser::BrowserLink> Links() const override { return {}; }
  bool ClickLink(int) override { return false; }

 private:
  HWND hwnd_;
  zuvo::browser::IBrowserEvents* events_ = nullptr;
};

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct WebUrlTest : ::testing::Test {
  // Forces the built-in engine for every test in this fixture.
  void SetUp() override { ::SetEnvironmentVariableW(L"ZUVO_BROWSER_ENGINE", L"builtin"); }
  // The page in a tab of its own, as the player adds it.
  std::unique_ptr<WebURL> AddPage(const std::wstring& url, const WebURL::ViewFactory& makeView = {}) {
    // Created blank, then pointed at the url, then added under the key "Game" plus the url; that
    // key is the caption until a title arrives.
    auto page = WebURL::Create(L"about:blank", makeView);
    EXPECT_TRUE(page);
    page->OpenUrl(FromWide(url));
    const std::u16string key = u"Game" + FromWide(url);
    strip.items.Add(key, *page, ctl::IndexArg(key));
    return page;
  }
  // Returns "(none)" on an empty strip, so no item is looked up when there are none.
  std::u16string Caption() const { return strip.items.Count() ? strip.items.Item(0)->Caption() : u"(none)"; }
  ctl::test::Journal journal;
  ctl::test::FakeWindowOps ops;
  ctl::test::FakeStrip strip{journal, ops};
};

TEST_F(WebUrlTest, TheCaptionFollowsEachTitle) {
  const std::wstring second = WritePage(L"second.html", "<html><head><title>Second</title></head><body>2</body></html>");
  const std::wstring first = WritePage(L"first.html", "<html><head><meta charset=\"utf-8\"><title>\xE6\xB5\x8B\xE8\xAF\x95</title></head>"
                                                       "<body><a href=\"second.html\">next</a></body></html>");
  auto page = AddPage(first);
  // The meta charset makes the title bytes read as UTF-8. Pumping messages lets the view load and
  // raise its title change. On failure, the caption's length is streamed to help spot an encoding
  // mismatch.
  EXPECT_TRUE(PumpMessagesUntil([&] { return Caption() == u"测试"; }, 15000)) << ToWide(Caption()).size();
  page->OpenUrl(FromWide(second));
  EXPECT_TRUE(PumpMessagesUntil([&] { return Caption() == u"Second"; }, 15000));
  strip.items.Clear();
}

TEST_F(WebUrlTest, APageWithoutATitleKeepsTheKeyAsCaption) {
  const std::wstring plain = WritePage(L"plain.html", "<html><body>no title here</body></html>");
  auto page = AddPage(plain);
  // Waits until loading has finished and the body text is present, so the missing title is judged
  // on a fully loaded page.
  ASSERT_TRUE(PumpMessagesUntil(
      [&] { return !page->View()->Busy() && page->View()->OuterHtml().value_or(L"").find(L"no title") != std::wstring::npos; },
      15000));
  // A predicate that never holds turns this into a plain 500 ms message pump.
  PumpMessagesUntil([] { return false; }, 500);  // any late title would have come by now
  EXPECT_EQ(Caption(), u"Game" + FromWide(plain));
  strip.items.Clear();
}

TEST_F(WebUrlTest, TheViewLiesTwoPixelsBeyondPicture1) {
  auto page = WebURL::Create(L"about:blank");
  ASSERT_TRUE(page);
  // Two sizes show the layout is recomputed on each resize, not fixed at creation.
  for (SIZE size : {SIZE{606, 417}, SIZE{1028, 603}}) {
    ::MoveWindow(reinterpret_cast<HWND>(page->hWnd()), 0, 0, size.cx, size.cy, FALSE);
    RECT pic{};
    ::GetClientRect(page->Picture1(), &pic);
    EXPECT_EQ(pic.right, size.cx);
    EXPECT_EQ(pic.bottom, size.cy);
    RECT view{};
    ::GetWindowRect(page->View()->Window(), &view);
    ::MapWindowPoints(nullptr, page->Picture1(), reinterpret_cast<POINT*>(&view), 2);
    EXPECT_EQ(view.left, -2);
    EXPECT_EQ(view.top, -2);
    // The extent is the size plus 4, two pixels of overhang on each side: a width of 606 gives a
    // view 610 wide.
    EXPECT_EQ(view.right - view.left, size.cx + 4);
    EXPECT_EQ(view.bottom - view.top, size.cy + 4);
  }
  page->Unload();
}

TEST_F(WebUrlTest, APageUnloadedWhileLoadingWritesNothingAfterwards) {
  // The view is detached before it goes: the title it raises while torn down
  // reaches no page, and the tab keeps the caption it had.
  const std::wstring url = L"http://127.0.0.1:9/slow";
  auto page = AddPage(url, [](HWND parent, const zuvo::browser::BrowserViewOptions& options) {
    return std::make_unique<TearDownTitleView>(parent, options);
  });
  ASSERT_TRUE(page);
  // The item is held so its caption can still be read after the tab is removed.
  const auto item = strip.items.Item(ctl::IndexArg(std::int32_t{0}));
  // Removing the tab with true must unload the page and drop its view. The late title change from
  // TearDownTitleView's destructor then leaves the caption at the key.
  ASSERT_TRUE(strip.items.Remove(ctl::IndexArg(std::int32_t{0}), true));
  EXPECT_TRUE(page->Unloaded());
  EXPECT_EQ(strip.items.Count(), 0);
  EXPECT_EQ(page->View(), nullptr);
  EXPECT_EQ(item->Caption(), u"Game" + FromWide(url));
}

TEST_F(WebUrlTest, APageWhoseViewCannotBeMadeIsNotOpenedAndSaysSo) {
  const std::wstring log = TempFolder() + L"player-events.log";
  ::DeleteFileW(log.c_str());
  ::SetEnvironmentVariableW(L"ZUVO_PLAYER_EVENT_LOG", log.c_str());
  // A factory that returns null stands for a view that cannot be made.
  auto page = WebURL::Create(L"about:blank", [](HWND, const zuvo::browser::BrowserViewOptions&) {
    return std::unique_ptr<zuvo::browser::IBrowserView>();
  });
  ::SetEnvironmentVariableW(L"ZUVO_PLAYER_EVENT_LOG", nullptr);
  EXPECT_EQ(page, nullptr);
  // On failure, the whole log is streamed to show what was written instead.
  EXPECT_NE(ReadFile(log).find("page-failed view"), std::string::npos) << ReadFile(log);
  // Nothing of the page is left behind.
  EXPECT_EQ(::FindWindowW(L"ZuvoPlayerWebUrl", nullptr), nullptr);
}

}  // namespace
}  // namespace zuvo::player
