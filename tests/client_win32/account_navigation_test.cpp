// The login dialog's request under the platform WebBrowser control (Wine can
// host it, it only cannot render): the address with the password must reach
// the control with the flags that keep it out of history and cache.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/win32/windows/account_dialog.h"
#include "common/win32/message_pump.h"
#include "platform/browser/browser_view.h"
#include "platform/browser/win32/platform_navigate.h"

namespace zuvo::client {
namespace {

struct NavigateCall {
  std::wstring url;
  long flags;
};
std::vector<NavigateCall> gCalls;

void Record(IWebBrowser2*, const std::wstring& url, long flags) { gCalls.push_back({url, flags}); }

TEST(AccountNavigation, TheLoginRequestStaysOutOfTheBrowsersHistoryAndCache) {
  ::SetEnvironmentVariableW(L"ZUVO_BROWSER_ENGINE", L"platform");
  ASSERT_EQ(zuvo::browser::ChosenBrowserEngine(), zuvo::browser::BrowserEngine::kPlatform);
  ::OleInitialize(nullptr);
  const auto previous = zuvo::browser::SetPlatformNavigateCallForTests(&Record);
  gCalls.clear();

  auto dialog = MakeLoginDialog();
  ASSERT_TRUE(dialog->Load(nullptr));
  const HWND w = dialog->hWnd();
  ::SetWindowTextW(::GetDlgItem(w, 301), L"player1");
  ::SetWindowTextW(::GetDlgItem(w, 302), L"s3cret");
  ::SendMessageW(w, WM_COMMAND, IDOK, 0);  // Enter in a field
  EXPECT_TRUE(PumpMessagesUntil([] { return !gCalls.empty(); }, 10000)) << "no navigation reached the control";
  PumpMessagesUntil([] { return false; }, 200);

  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_NE(gCalls[0].url.find(L"password=s3cret"), std::wstring::npos);
  EXPECT_EQ(gCalls[0].flags, navNoHistory | navNoReadFromCache | navNoWriteToCache);
  dialog->Close();
  dialog.reset();
  zuvo::browser::SetPlatformNavigateCallForTests(previous);
}

}  // namespace
}  // namespace zuvo::client
