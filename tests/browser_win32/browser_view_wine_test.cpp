// The built-in browser view under Wine against page_server.py: events in
// order and never inside the call, CALL_API links, errors, charsets,
// cookies, local files, document.write. Needs ZUVO_TEST_BASE.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <wininet.h>

#include "message_pump.h"
#include "platform/browser/browser_view.h"

namespace zuvo::browser {
namespace {

// Reads the page-server base from the environment; the result is empty when the variable is unset,
// and SetUp rejects that.
std::wstring Base() {
  wchar_t buffer[256] = {};
  ::GetEnvironmentVariableW(L"ZUVO_TEST_BASE", buffer, 256);
  return buffer;
}

// Same reduction as in the portal test: markup characters, the upper-case structure names and
// whitespace are all removed, leaving only the reply's text.
std::wstring Reduce(std::wstring text) {
  for (const wchar_t* piece : {L"<", L">", L"/", L"HEAD", L"BODY", L"HTML", L"\n", L"\r", L"\t", L" "}) {
    for (std::size_t at; (at = text.find(piece)) != std::wstring::npos;) text.erase(at, wcslen(piece));
  }
  return text;
}

std::string Narrow(const std::wstring& s) {
  // The first call measures the UTF-8 length and the second fills the string. The result is only
  // used in failure messages; an empty input gives an empty string.
  int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

class Recorder : public IBrowserEvents {
 public:
  void OnBeforeNavigate(const std::wstring& url, bool& cancel) override {
    log.push_back(L"before " + url);
    cancel = cancelNavigation;
  }
  void OnDocumentComplete(const std::wstring& url, int frame) override {
    log.push_back(L"complete " + std::to_wstring(frame) + L" " + url);
    // Frames are logged by index and the top document as kTopDocument, which shows as -1 in the
    // log. Only the top document raises completions.
    if (frame == kTopDocument) ++completions;
  }
  void OnNewWindow(const std::wstring& url, bool& cancel) override {
    log.push_back(L"newwindow " + url);
    activeHrefAtNewWindow = view->ActiveElementHref().value_or(L"<none>");
    // "Type" is asked for in mixed case, so the lookup has to ignore letter case to find "type".
    activeTypeAtNewWindow = view->ActiveElementAttribute(L"Type").value_or(L"<none>");
    cancel = true;
    ++newWindows;
  }
  void OnTitleChange(const std::wstring& title) override { log.push_back(L"title " + title); }
  void OnNavigateError(const std::wstring& url, int status) override {
    log.push_back(L"error " + url + L" " + std::to_wstring(status));
  }
  IBrowserView* view = nullptr;
  std::vector<std::wstring> log;
  int completions = 0;
  int newWindows = 0;
  bool cancelNavigation = false;
  std::wstring activeHrefAtNewWindow, activeTypeAtNewWindow;
};

class BrowserViewWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Base().empty()) << "run through page_server.py";
    // The class is registered again for each test. Later registrations fail, but the class from
    // the first one stays in the process, so window creation still works.
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BrowserViewWineTestHost";
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::RegisterClassW(&wc);
    host_ = ::CreateWindowExW(0, wc.lpszClassName, L"browser test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                              nullptr, nullptr, wc.hInstance, nullptr);
    BrowserViewOptions options;
    options.bounds = RECT{0, 0, 780, 560};
    // The built-in engine is created directly, whatever engine the platform check would choose.
    view_ = CreateBuiltInBrowserView(host_, options);
    ASSERT_TRUE(view_);
    recorder_.view = view_.get();
    view_->SetEvents(&recorder_);
  }
  void TearDown() override {
    view_.reset();
    if (host_) ::DestroyWindow(host_);
  }

  // Waits up to 10 s by default for the condition while pumping messages.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    return zuvo::PumpMessagesUntil(done, timeoutMs);
  }

  void Load(const std::wstring& url) {
    int before = recorder_.completions;
    view_->Navigate(url);
    // The URL is added to the failure message in UTF-8.
    ASSERT_TRUE(PumpUntil([&] { return recorder_.completions > before; })) << Narrow(url);
  }

  HWND host_ = nullptr;
  std::unique_ptr<IBrowserView> view_;
  Recorder recorder_;
};

TEST(BrowserEngineTest, RenderCheckChoosesTheBuiltInBrowserUnderWine) {
  // The platform control can be created under Wine but renders nothing.
  EXPECT_EQ(ChosenBrowserEngine(), BrowserEngine::kBuiltIn);
  HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // Without options the chosen view still has to come with a live window.
  auto view = CreateBrowserView(parent);
  ASSERT_TRUE(view);
  EXPECT_TRUE(::IsWindow(view->Window()));
  view.reset();
  ::DestroyWindow(parent);
}

// OLE is initialized for hosting the control. After Navigate, messages are pumped for 300 ms
// without any events being checked. Every call is then made on the control, and only the missing
// frame index 5 is checked to give no href.
TEST(BrowserEngineTest, PlatformControlHostSmoke) {
  // Wine creates the control (it only cannot render): our OLE container must
  // embed it, and every call must be safe on a control without a document.
  ::OleInitialize(nullptr);
  HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  auto view = CreatePlatformBrowserView(parent);
  ASSERT_TRUE(view) << "the WebBrowser control could not be hosted";
  EXPECT_TRUE(::IsWindow(view->Window()));
  Recorder recorder;
  recorder.view = view.get();
  view->SetEvents(&recorder);
  view->Navigate(L"about:blank");
  EXPECT_TRUE(recorder.log.empty()) << "an event fired inside Navigate";
  DWORD end = ::GetTickCount() + 300;
  while (::GetTickCount() < end) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(10);
  }
  (void)view->OuterHtml();
  (void)view->Title();
  EXPECT_EQ(view->ActiveElementHref(5), std::nullopt);
  view->DocumentOpen();
  view->DocumentWrite(L"<p>x</p>");
  view->DocumentClose();
  view->ScrollBy(0, 10);
  (void)view->Links();
  view.reset();
  ::DestroyWindow(parent);
  ::OleUninitialize();
}

TEST_F(BrowserViewWineTest, PageLoadsTitleAndLinksArriveInOrder) {
  std::wstring url = Base() + L"links.html";
  view_->Navigate(url);
  // Navigate must return before any event fires; afterwards exactly three lines arrive: before,
  // title and complete for the top document. Of the six links, indexes 0–2 are CALL_API links, 3
  // leads to second.html, and 4 and 5 carry Type attributes.
  EXPECT_TRUE(recorder_.log.empty()) << "an event fired inside Navigate";
  ASSERT_TRUE(PumpUntil([&] { return recorder_.completions == 1; }));
  ASSERT_EQ(recorder_.log.size(), 3u);
  EXPECT_EQ(recorder_.log[0], L"before " + url);
  EXPECT_EQ(recorder_.log[1], L"title 游戏页面 测试");
  EXPECT_EQ(recorder_.log[2], L"complete -1 " + url);
  EXPECT_EQ(view_->Title(), L"游戏页面 测试");
  EXPECT_EQ(view_->LocationUrl(), url);
  auto links = view_->Links();
  ASSERT_EQ(links.size(), 6u);
  EXPECT_EQ(links[0].text, L"Flash 游戏");
  EXPECT_EQ(links[3].href, Base() + L"second.html");
  EXPECT_EQ(links[4].text, L"登录");
}

TEST_F(BrowserViewWineTest, EachKindOfCallApiLinkRaisesNewWindowWithTheExactTarget) {
  Load(Base() + L"links.html");
  const wchar_t* expected[] = {
      L"javascript:CALL_API('FlashTable','小 游戏|/thumb.png|/games/small.swf|%3Cul%20class=%22game_keyboard%22%3E%3C/ul%3E')",
      L"javascript:CALL_API('WebTable','Web Game|thumb.png|http://127.0.0.1/web/?a=1&b=2')",
      L"javascript:CALL_API('openTable','排行 Tab|http://127.0.0.1/tarnel/html/hot/rank.htm')",
  };
  for (int i = 0; i < 3; ++i) {
    // The log is cleared so that each click leaves exactly one newwindow line. ClickLink itself
    // must log nothing, because the event only arrives from the message loop.
    recorder_.log.clear();
    int before = recorder_.newWindows;
    ASSERT_TRUE(view_->ClickLink(i));
    EXPECT_TRUE(recorder_.log.empty()) << "new-window raised inside the click";
    ASSERT_TRUE(PumpUntil([&] { return recorder_.newWindows > before; }));
    // The href must match in full: percent escapes, ampersands, blanks and Chinese characters all
    // unchanged.
    EXPECT_EQ(recorder_.log, std::vector<std::wstring>{std::wstring(L"newwindow ") + expected[i]});
    EXPECT_EQ(recorder_.activeHrefAtNewWindow, expected[i]);
  }
  // The login link: Type read from the active element, any letter case.
  ASSERT_TRUE(view_->ClickLink(4));
  // Counts 4 and 5 follow the three CALL_API clicks; the two login links must report Type "8" and
  // "9".
  ASSERT_TRUE(PumpUntil([&] { return recorder_.newWindows == 4; }));
  EXPECT_EQ(recorder_.activeTypeAtNewWindow, L"8");
  ASSERT_TRUE(view_->ClickLink(5));
  ASSERT_TRUE(PumpUntil([&] { return recorder_.newWindows == 5; }));
  EXPECT_EQ(recorder_.activeTypeAtNewWindow, L"9");
  // Cancelled new windows navigate nowhere.
  EXPECT_EQ(view_->LocationUrl(), Base() + L"links.html");
}

TEST_F(BrowserViewWineTest, MouseClickOnALinkRaisesNewWindow) {
  Load(Base() + L"biglink.html");  // one wide link at the top-left corner
  // SendMessageW hands the button messages to the view window synchronously. The click at (60,400)
  // hits empty space and raises nothing within 200 ms. The click at (40,16) hits the link, but it
  // must not raise the event before pumping starts.
  HWND window = view_->Window();
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 400));  // empty space: nothing
  ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(60, 400));
  // With a predicate that is never true, this only pumps messages for the timeout; its result is
  // ignored.
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(recorder_.newWindows, 0);
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 16));
  ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 16));
  EXPECT_EQ(recorder_.newWindows, 0) << "raised inside the click";
  ASSERT_TRUE(PumpUntil([&] { return recorder_.newWindows == 1; }));
  EXPECT_EQ(recorder_.activeHrefAtNewWindow,
            L"javascript:CALL_API('WebTable','Web Game|thumb.png|http://127.0.0.1/web/?a=1&b=2')");
}

TEST_F(BrowserViewWineTest, PlainLinkNavigates) {
  Load(Base() + L"links.html");
  ASSERT_TRUE(view_->ClickLink(3));
  // Two completions: one from Load and one from the followed link.
  ASSERT_TRUE(PumpUntil([&] { return recorder_.completions == 2; }));
  EXPECT_EQ(view_->Title(), L"Second");
  EXPECT_EQ(recorder_.newWindows, 0);
}

TEST_F(BrowserViewWineTest, NotFoundRaisesNavigateErrorAndShowsTheErrorPage) {
  std::wstring url = Base() + L"missing.html";
  Load(url);
  // The log runs before, then the 404 error, then the later lines.
  ASSERT_GE(recorder_.log.size(), 3u);
  EXPECT_EQ(recorder_.log[1], L"error " + url + L" 404");
  auto outer = view_->OuterHtml();
  ASSERT_TRUE(outer);
  // The error page must be long after reduction and must carry the error-page title.
  EXPECT_GT(Reduce(*outer).size(), 1000u);
  EXPECT_EQ(view_->Title(), L"无法显示此网页");
}

TEST_F(BrowserViewWineTest, RefusedConnectionRaisesNavigateError) {
  // Nothing is expected to listen on port 9 of the loopback address. Only the prefix of the error
  // line is checked, since the status number is not fixed.
  std::wstring url = L"http://127.0.0.1:9/nothing";
  Load(url);
  ASSERT_GE(recorder_.log.size(), 2u);
  // rfind with position 0 is a starts-with test.
  EXPECT_EQ(recorder_.log[1].rfind(L"error " + url + L" ", 0), 0u);
  EXPECT_GT(Reduce(view_->OuterHtml().value_or(L"")).size(), 1000u);
}

TEST_F(BrowserViewWineTest, BareReplyZeroInIeForm) {
  Load(Base() + L"//zero");
  // A bare "0" reply is serialized in the exact form shown, with CRLF between head and body.
  EXPECT_EQ(view_->OuterHtml(), std::wstring(L"<HTML><HEAD></HEAD>\r\n<BODY>0</BODY></HTML>"));
  EXPECT_EQ(Reduce(*view_->OuterHtml()), L"0");
  Load(Base() + L"plain");
  // The plain reply is shown inside a PRE element, so reduction leaves "PRE0PRE".
  EXPECT_EQ(Reduce(view_->OuterHtml().value_or(L"")), L"PRE0PRE");
}

TEST_F(BrowserViewWineTest, GbkPagesByDeclaredCharset) {
  // Both pages must have their titles decoded from GBK to the expected text.
  Load(Base() + L"gbk.html");
  EXPECT_EQ(view_->Title(), L"中文游戏 GBK");
  Load(Base() + L"gbk-meta.html");
  EXPECT_EQ(view_->Title(), L"元标签 GBK");
}

TEST_F(BrowserViewWineTest, CookiesAreKeptWithinTheProcess) {
  Load(Base() + L"setcookie");
  // The cookie set by the first reply must be sent with the next request made by this process.
  Load(Base() + L"showcookie");
  EXPECT_NE(view_->OuterHtml().value_or(L"").find(L"session=zuvo42"), std::wstring::npos);
}

// True when the URL cache holds an entry whose address contains text.
bool CachedEntryContains(const std::wstring& text) {
  // One 64 KiB buffer is reused for every entry.
  std::vector<BYTE> buffer(64 * 1024);
  DWORD size = static_cast<DWORD>(buffer.size());
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
  HANDLE find = ::FindFirstUrlCacheEntryW(nullptr, entry, &size);
  // No first entry means no match.
  if (!find) return false;
  bool found = false;
  do {
    // Entries without a source address are skipped.
    if (entry->lpszSourceUrlName && std::wstring(entry->lpszSourceUrlName).find(text) != std::wstring::npos) found = true;
    // The size is reset before each call, because each call writes the entry's size back into it.
    size = static_cast<DWORD>(buffer.size());
  } while (!found && ::FindNextUrlCacheEntryW(find, entry, &size));
  ::FindCloseUrlCache(find);
  return found;
}

TEST_F(BrowserViewWineTest, AnUnrecordedRequestLeavesNoCacheEntry) {
  // An account request carries the password in its address.
  int before = recorder_.completions;
  // The account-style request still completes with a "0" reply, but the cache must hold no entry
  // containing the user name or the password.
  view_->NavigateUnrecorded(Base() + L"zero?username=cachecheck&password=s3cret");
  ASSERT_TRUE(PumpUntil([&] { return recorder_.completions > before; }));
  EXPECT_EQ(Reduce(view_->OuterHtml().value_or(L"")), L"0");
  EXPECT_FALSE(CachedEntryContains(L"cachecheck"));
  EXPECT_FALSE(CachedEntryContains(L"s3cret"));
}

TEST_F(BrowserViewWineTest, FramesCompleteBeforeTheTopLevel) {
  Load(Base() + L"frames.html");
  // Five lines in all: the two frame completions, 0 then 1, must come before the top-level
  // completion.
  ASSERT_EQ(recorder_.log.size(), 5u);
  EXPECT_EQ(recorder_.log[2], L"complete 0 " + Base() + L"second.html");
  EXPECT_EQ(recorder_.log[3], L"complete 1 " + Base() + L"framelink.html");
  EXPECT_EQ(recorder_.log[4], L"complete -1 " + Base() + L"frames.html");
  EXPECT_EQ(view_->FrameCount(), 2);
  ASSERT_TRUE(view_->ClickLink(0));
  ASSERT_TRUE(PumpUntil([&] { return recorder_.newWindows == 1; }));
  // The href is read from frame 1's active element after the click.
  EXPECT_EQ(view_->ActiveElementHref(1).value_or(L""),
            L"javascript:CALL_API('openTable','排行 Tab|http://127.0.0.1/tarnel/html/hot/rank.htm')");
}

TEST_F(BrowserViewWineTest, LocalFilesByPathAndFileUrl) {
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  // The file name carries a blank and Chinese characters, and the page declares UTF-8.
  std::wstring path = std::wstring(temp) + L"zuvo browser 测试.htm";
  const char page[] = "<meta charset=utf-8><title>本地文件</title><p>local</p>";
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // sizeof page - 1 leaves out the terminating NUL.
  DWORD written = 0;
  ::WriteFile(file, page, sizeof page - 1, &written, nullptr);
  ::CloseHandle(file);
  Load(path);
  EXPECT_EQ(view_->Title(), L"本地文件");
  // The same file is loaded again through a file URL built from the backslash path.
  Load(L"file:///" + path);
  EXPECT_EQ(view_->Title(), L"本地文件");
  ::DeleteFileW(path.c_str());
  Load(path);  // gone now
  // Loading the deleted file must log an error that is followed by two more lines.
  EXPECT_EQ(recorder_.log[recorder_.log.size() - 3].rfind(L"error ", 0), 0u);
}

TEST_F(BrowserViewWineTest, WrittenKeyHelpDocumentAfterBlankNavigation) {
  // The document is written at once, without waiting for the blank navigation. LocationUrl is
  // later expected as "about:blank" without the trailing blank.
  view_->Navigate(L"about:blank ");
  view_->DocumentOpen();
  view_->DocumentWriteLine(L"<html><head><style>body {background-color: #b6f4f4;}</style></head>");
  view_->DocumentWriteLine(L"<body scroll=\"no\"><ul class=\"game_keyboard\"><li><span class=\"ico_c_left\"></span>左移</li>"
                           L"<li><span class=\"ico_key\">J</span>攻击</li></ul></body></html>");
  view_->DocumentClose();
  // Scrolling down and back must leave the written document in place.
  view_->ScrollBy(0, 10);
  view_->ScrollBy(0, -10);
  PumpUntil([] { return false; }, 300);  // the pending blank navigation must not replace it
  auto outer = view_->OuterHtml().value_or(L"");
  EXPECT_NE(outer.find(L"<SPAN class=\"ico_c_left\"></SPAN>左移"), std::wstring::npos) << Narrow(outer);
  EXPECT_EQ(view_->LocationUrl(), L"about:blank");
}

TEST_F(BrowserViewWineTest, CancelledBeforeNavigateKeepsThePage) {
  Load(Base() + L"links.html");
  recorder_.cancelNavigation = true;
  // The cancel flag refuses this navigation in OnBeforeNavigate, so the first page's title
  // remains.
  view_->Navigate(Base() + L"second.html");
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(view_->Title(), L"游戏页面 测试");
}

TEST_F(BrowserViewWineTest, StopEndsASlowLoad) {
  view_->Navigate(Base() + L"slow");
  PumpUntil([] { return false; }, 300);
  // The reply is still pending after 300 ms, and Stop must clear Busy at once.
  EXPECT_TRUE(view_->Busy());
  view_->Stop();
  EXPECT_FALSE(view_->Busy());
  // The wait runs past the slow reply, which must not produce a completion.
  PumpUntil([] { return false; }, 4500);
  EXPECT_EQ(recorder_.completions, 0);  // the late reply is dropped
}

TEST_F(BrowserViewWineTest, ImageNavigatedDirectlyIsShownAlone) {
  Load(Base() + L"thumb.png");
  std::wstring outer = view_->OuterHtml().value_or(L"");
  // An image URL loaded directly becomes a body holding only one IMG, whose src is the full URL.
  EXPECT_NE(outer.find(L"<BODY><IMG src=\"" + Base() + L"thumb.png\"></BODY>"), std::wstring::npos) << Narrow(outer);
}

}  // namespace
}  // namespace zuvo::browser
