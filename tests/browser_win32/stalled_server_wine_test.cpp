// The built-in browser against servers that accept and then stall: WinINet's
// own time-outs do not end such a request under Wine, so without the view's
// own deadline the page would stay blank for ever. Each stall must end in
// OnNavigateError and the built-in error page, as a refused connection does.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "message_pump.h"
#include "platform/browser/browser_view.h"
#include "platform/browser/core/browser_session.h"
#include "tests/support_win32/stalling_server.h"

namespace zuvo::browser {
namespace {

using zuvo::test_support::StallingServer;

class Events : public IBrowserEvents {
 public:
  void OnNavigateError(const std::wstring& url, int status) override {
    errors.push_back(url + L" " + std::to_wstring(status));
  }
  void OnDocumentComplete(const std::wstring&, int frame) override {
    if (frame == kTopDocument) ++completions;
  }
  std::vector<std::wstring> errors;
  int completions = 0;
};

TEST(StalledServerTest, SilentAndHalfAnsweredLoadsEndInTheErrorPage) {
  struct Case {
    const char* what;
    std::string reply;
  };
  const Case cases[] = {
      {"accepts and never answers", ""},
      {"stops in the middle of the body", "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n<title>half</title>"},
  };
  HWND host = ::CreateWindowExW(0, L"STATIC", L"stall", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
  for (const Case& c : cases) {
    StallingServer server(c.reply);
    BrowserViewOptions options;
    options.bounds = RECT{0, 0, 400, 300};
    options.stallTimeoutMs = 1500;  // the product waits 30 s
    auto view = CreateBuiltInBrowserView(host, options);
    Events events;
    view->SetEvents(&events);
    const std::wstring url = server.Url(L"/portal");
    view->Navigate(url);
    ASSERT_TRUE(zuvo::PumpMessagesUntil([&] { return events.completions > 0; }, 15000)) << c.what;
    EXPECT_EQ(server.Accepted(), 1) << c.what;
    ASSERT_EQ(events.errors.size(), 1u) << c.what;
    EXPECT_EQ(events.errors[0], url + L" " + std::to_wstring(kErrorTimedOut)) << c.what;
    EXPECT_EQ(view->Title(), L"无法显示此网页") << c.what;
    EXPECT_FALSE(view->Busy()) << c.what;
    view.reset();
  }
  ::DestroyWindow(host);
}

}  // namespace
}  // namespace zuvo::browser
