// Progress callbacks let the queue's messages through, so windows repaint
// while chunks are copied; a quit request survives for the real loop.
#include <windows.h>

#include <gtest/gtest.h>

#include "setup/payload/win32/message_pump.h"

namespace zuvo::setup {
namespace {

int gAppMessages = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) ++gAppMessages;
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(PumpingProgress, DispatchesWaitingMessagesAfterEachReport) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZuvoPumpTest";
  ::RegisterClassW(&wc);
  HWND hwnd = ::CreateWindowW(L"ZuvoPumpTest", L"", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);

  std::int64_t lastDone = -1;
  ProgressCounter progress;
  progress.callback = PumpingProgress([&](const std::u16string&, std::int64_t, std::int64_t done) { lastDone = done; });
  progress.Reset(30);
  ::PostMessageW(hwnd, WM_APP, 0, 0);
  ::PostMessageW(hwnd, WM_APP, 0, 0);
  EXPECT_EQ(gAppMessages, 0);
  progress.Add(10);
  EXPECT_EQ(gAppMessages, 2);
  EXPECT_EQ(lastDone, 10);

  // WM_QUIT stops the pump and is posted again for the program's loop.
  ::PostQuitMessage(7);
  ::PostMessageW(hwnd, WM_APP, 0, 0);
  progress.Add(10);
  MSG msg;
  bool sawQuit = false;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      sawQuit = true;
      EXPECT_EQ(msg.wParam, 7u);
    } else {
      ::DispatchMessageW(&msg);
    }
  }
  EXPECT_TRUE(sawQuit);
  ::DestroyWindow(hwnd);
}

}  // namespace
}  // namespace zuvo::setup
