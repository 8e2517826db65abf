/*
 * Tests CSubclass against real windows. WindowProc handlers run before and/or after the window's
 * own procedure for messages registered with ssc_AddMsg; a before handler can answer and skip the
 * rest, and an after handler can rewrite the result. Other tests check that ssc_CallOrigWndProc
 * goes to the next link below ours, that removal leaves other subclasses working and is deferred
 * when asked for inside a handler, and that errors become log lines. The expectations read the
 * test window's answer to WM_USER + n as kOwnAnswer + n.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/win32/csubclass.h"
#include "test_window.h"

namespace ctl::test {
namespace {

// Counts the WM_USER + 1 messages seen by the link chained after ours with SetWindowSubclass.
int gLaterCalls = 0;
// A second, independent subclass installed after ours.
LRESULT CALLBACK later(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  if (m == WM_USER + 1) ++gLaterCalls;
  return ::DefSubclassProc(h, m, w, l);
}

// Subclasses installed before ours, one of each kind: they answer
// WM_USER + 3 with 7000 + what the window answers, and count what they see.
constexpr UINT kEarlierMsg = WM_USER + 3;
int gEarlierCalls = 0;
int gLaterEarlierMsgs = 0;
// The window procedure that earlierByWindowLong replaced, set when the test installs it with
// SetWindowLongPtrW.
WNDPROC gEarlierPrevious = nullptr;
LRESULT CALLBACK earlierByWindowLong(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Calls down first so it can return the window's answer plus 7000; the extra 7000 shows a test
  // whether the call passed through this link.
  LRESULT r = ::CallWindowProcW(gEarlierPrevious, h, m, w, l);
  if (m != kEarlierMsg) return r;
  ++gEarlierCalls;
  return 7000 + r;
}
LRESULT CALLBACK earlierLink(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  LRESULT r = ::DefSubclassProc(h, m, w, l);
  if (m != kEarlierMsg) return r;
  ++gEarlierCalls;
  return 7000 + r;
}
// Counts WM_USER + 3 at a link installed after ours, so a call that ssc_CallOrigWndProc sends down
// the chain must leave it at zero.
LRESULT CALLBACK laterCounting(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  if (m == kEarlierMsg) ++gLaterEarlierMsgs;
  return ::DefSubclassProc(h, m, w, l);
}

// Collects each line CSubclass logs, so the tests compare exact error texts.
struct LogRecorder : ILogSink {
  std::vector<std::string> lines;
  void Write(const std::string& text) override { lines.push_back(text); }
};

class CSubclassTest : public ::testing::Test {
 protected:
  LogRecorder log;
  TestWindow window{false};
  // Each handler call as (before flag, message), in order.
  std::vector<std::pair<bool, UINT>> calls;  // (before, message)
  // Connects a handler that only records calls and leaves the result and the handled flag
  // untouched.
  void Record(CSubclass& s) {
    s.WindowProc.connect([this](bool before, bool&, LRESULT&, HWND, UINT msg, WPARAM, LPARAM, LONG_PTR&) {
      calls.emplace_back(before, msg);
    });
  }
  static constexpr UINT kA = WM_USER + 1;
  static constexpr UINT kB = WM_USER + 2;
};

TEST_F(CSubclassTest, BeforeHandlerAnswersAndThePreviousProcedureIsSkipped) {
  CSubclass s(&log);
  s.WindowProc.connect([&](bool before, bool& handled, LRESULT& r, HWND, UINT msg, WPARAM, LPARAM, LONG_PTR&) {
    calls.emplace_back(before, msg);
    if (msg == kA) {
      handled = true;
      r = 42;
    }
  });
  ASSERT_TRUE(s.ssc_Subclass(window.hwnd()));
  // ALL_MESSAGES with MSG_BEFORE_AND_AFTER routes every message to the handler both before and
  // after the window's own procedure.
  s.ssc_AddMsg(window.hwnd(), CSubclass::ALL_MESSAGES, CSubclass::MSG_BEFORE_AND_AFTER);
  window.Reset();
  // Setting handled in the before call returns 42 and keeps the window's own procedure from seeing
  // kA, and no after call follows.
  EXPECT_EQ(::SendMessageW(window.hwnd(), kA, 0, 0), 42);
  EXPECT_EQ(window.Count(kA), 0);
  EXPECT_EQ(calls, (std::vector<std::pair<bool, UINT>>{{true, kA}}));
}

TEST_F(CSubclassTest, AfterHandlerSeesAndMayReplaceTheResult) {
  CSubclass s(&log);
  LRESULT seen = -1;
  s.WindowProc.connect([&](bool before, bool&, LRESULT& r, HWND, UINT, WPARAM, LPARAM, LONG_PTR& user) {
    if (!before) {
      seen = r;
      r = r + user;
    }
  });
  // The second argument becomes the per-window user value handed to handlers; here 5 is added to
  // the window's answer once that answer is in.
  ASSERT_TRUE(s.ssc_Subclass(window.hwnd(), 5));
  s.ssc_AddMsg(window.hwnd(), kB, CSubclass::MSG_BEFORE_AND_AFTER);
  EXPECT_EQ(::SendMessageW(window.hwnd(), kB, 0, 0), TestWindow::kOwnAnswer + 2 + 5);
  EXPECT_EQ(seen, TestWindow::kOwnAnswer + 2);
  EXPECT_EQ(s.zGet_lParamUser(window.hwnd()), 5);
}

TEST_F(CSubclassTest, RemovingOurLinkKeepsALaterSubclassWorking) {
  CSubclass s(&log);
  Record(s);
  ASSERT_TRUE(s.ssc_Subclass(window.hwnd()));
  s.ssc_AddMsg(window.hwnd(), CSubclass::ALL_MESSAGES, CSubclass::MSG_BEFORE);
  gLaterCalls = 0;
  ASSERT_TRUE(::SetWindowSubclass(window.hwnd(), later, 99, 0));
  ::SendMessageW(window.hwnd(), kA, 0, 0);
  EXPECT_EQ(gLaterCalls, 1);
  // After unsubclassing, the later link still forwards to the window, so both its counter and the
  // window's answer come through while our handler sees nothing.
  s.ssc_UnSubclass(window.hwnd());
  calls.clear();
  EXPECT_EQ(::SendMessageW(window.hwnd(), kA, 0, 0), TestWindow::kOwnAnswer + 1);
  EXPECT_EQ(gLaterCalls, 2) << "the later subclass still receives messages";
  EXPECT_TRUE(calls.empty()) << "ours does not";
  ::RemoveWindowSubclass(window.hwnd(), later, 99);
}

// The previous procedure is the next link down the chain, not the class
// procedure: from outside a message and from inside a handler alike, and
// whether the earlier subclass replaced the window procedure or linked itself.
TEST_F(CSubclassTest, CallOrigWndProcReachesASubclassInstalledBeforeOurs) {
  for (const bool byWindowLong : {true, false}) {
    SCOPED_TRACE(byWindowLong ? "earlier subclass by SetWindowLongPtr" : "earlier subclass by SetWindowSubclass");
    TestWindow target{false};
    HWND hwnd = target.hwnd();
    if (byWindowLong) {
      // Installs the earlier link before ours in one of two ways, so the loop checks that either
      // kind is reached as the previous procedure.
      gEarlierPrevious = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&earlierByWindowLong)));
      ASSERT_NE(gEarlierPrevious, nullptr);
    } else {
      ASSERT_TRUE(::SetWindowSubclass(hwnd, earlierLink, 7, 0));
    }
    {
      CSubclass s(&log);
      std::vector<LRESULT> fromHandler;
      s.WindowProc.connect([&](bool before, bool&, LRESULT&, HWND h, UINT msg, WPARAM, LPARAM, LONG_PTR&) {
        calls.emplace_back(before, msg);
        if (msg == kA && !before) fromHandler.push_back(s.ssc_CallOrigWndProc(h, kEarlierMsg, 0, 0));
      });
      ASSERT_TRUE(s.ssc_Subclass(hwnd));
      s.ssc_AddMsg(hwnd, CSubclass::ALL_MESSAGES, CSubclass::MSG_BEFORE_AND_AFTER);
      // A link added after ours must not see calls made through ssc_CallOrigWndProc.
      ASSERT_TRUE(::SetWindowSubclass(hwnd, laterCounting, 8, 0));
      gEarlierCalls = gLaterEarlierMsgs = 0;
      calls.clear();
      target.Reset();

      // The window answers WM_USER + 3 with kOwnAnswer + 3 and the earlier link adds 7000, so this
      // value shows the call went through the earlier link and on to the window.
      EXPECT_EQ(s.ssc_CallOrigWndProc(hwnd, kEarlierMsg, 0, 0), 7000 + TestWindow::kOwnAnswer + 3);
      EXPECT_EQ(gEarlierCalls, 1) << "the earlier subclass was skipped";
      EXPECT_EQ(target.Count(kEarlierMsg), 1);
      EXPECT_EQ(gLaterEarlierMsgs, 0) << "a later subclass must not see the call";
      EXPECT_TRUE(calls.empty()) << "our own WindowProc must not see it either";

      ::SendMessageW(hwnd, kA, 0, 0);
      EXPECT_EQ(fromHandler, std::vector<LRESULT>{7000 + TestWindow::kOwnAnswer + 3});
      EXPECT_EQ(gEarlierCalls, 2);
      ::RemoveWindowSubclass(hwnd, laterCounting, 8);
    }
    if (!byWindowLong) ::RemoveWindowSubclass(hwnd, earlierLink, 7);
  }
}

TEST_F(CSubclassTest, UnsubclassInsideAHandlerFinishesTheMessageAndRestoresAfterIt) {
  // Releases from earlier tests wait on a timer, so pumping first keeps the pending count steady
  // as a baseline.
  Pump(300);  // earlier tests' records finish their release first
  const std::size_t pendingBefore = CSubclass::PendingReleases();
  CSubclass s(&log);
  LRESULT nested = 0;
  s.WindowProc.connect([&](bool before, bool&, LRESULT&, HWND hwnd, UINT msg, WPARAM, LPARAM, LONG_PTR&) {
    calls.emplace_back(before, msg);
    if (msg == kA && before) {
      // Unsubclassing inside the handler defers the removal. The current message still gets the
      // window's answer, but no after call is made.
      s.ssc_UnSubclass(hwnd);
      // A nested message while the removal waits goes straight on.
      nested = ::SendMessageW(hwnd, kB, 0, 0);
    }
  });
  ASSERT_TRUE(s.ssc_Subclass(window.hwnd()));
  s.ssc_AddMsg(window.hwnd(), CSubclass::ALL_MESSAGES, CSubclass::MSG_BEFORE_AND_AFTER);
  window.Reset();
  EXPECT_EQ(::SendMessageW(window.hwnd(), kA, 0, 0), TestWindow::kOwnAnswer + 1) << "the message completes";
  EXPECT_EQ(nested, TestWindow::kOwnAnswer + 2);
  EXPECT_EQ(window.Count(kA), 1);
  EXPECT_EQ(calls, (std::vector<std::pair<bool, UINT>>{{true, kA}})) << "no handler call after the removal";
  ::SendMessageW(window.hwnd(), kA, 0, 0);
  EXPECT_EQ(calls.size(), 1u);
  // The record stays pending until its timer fires, so the count stays above the baseline until
  // the pump below lets the timer run.
  EXPECT_GT(CSubclass::PendingReleases(), pendingBefore) << "the record waits for its timer";
  Pump(300);
  EXPECT_EQ(CSubclass::PendingReleases(), pendingBefore) << "released about 100 ms later";
}

TEST_F(CSubclassTest, ADestroyedWindowIsForgottenQuietly) {
  CSubclass s(&log);
  TestWindow other{false};
  ASSERT_TRUE(s.ssc_Subclass(other.hwnd()));
  HWND doomed = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(s.ssc_Subclass(doomed));
  ::DestroyWindow(doomed);
  log.lines.clear();
  // The destroyed window's record is dropped without a log line, but the two later lookups on that
  // handle each log one missing-thunk line and return 0.
  s.ssc_UnSubclass(doomed);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(s.zGet_lParamUser(doomed), 0);
  EXPECT_EQ(s.ssc_CallOrigWndProc(doomed, kA, 0, 0), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>(2, "CSubclass.zMap_VFunction: Thunk type for  does not exist")));
}

TEST_F(CSubclassTest, ErrorsAreLoggedNotRaised) {
  CSubclass s(&log);
  // Before any window is subclassed, a lookup logs that the thunk is not initialised and returns
  // 0.
  EXPECT_EQ(s.zGet_lParamUser(window.hwnd()), 0);
  EXPECT_FALSE(s.ssc_Subclass(nullptr));
  ASSERT_TRUE(s.ssc_Subclass(window.hwnd()));
  EXPECT_FALSE(s.ssc_Subclass(window.hwnd()));
  // 33 specific messages overflow the message table, which is logged once; re-adding a message
  // already present logs nothing.
  for (int m = 1; m <= 33; ++m) s.ssc_AddMsg(window.hwnd(), WM_USER + m, CSubclass::MSG_BEFORE);
  s.ssc_AddMsg(window.hwnd(), WM_USER + 1, CSubclass::MSG_BEFORE);  // a duplicate: silent
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "CSubclass.zMap_VFunction: Thunk hasn't been initialized",
                           "CSubclass.ssc_Subclass: Invalid window handle",
                           "CSubclass.ssc_Subclass: Window handle is already subclassed",
                           "CSubclass.zAddMsg: Message table overflow. Either increase the value of Const MSG_ENTRIES "
                           "or use ALL_MESSAGES instead of specific message values"}));
}

TEST_F(CSubclassTest, UnicodeFlagFollowsTheWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = "ZuvoAnsiWindow";
  ::RegisterClassA(&wc);
  HWND ansi = ::CreateWindowExA(0, "ZuvoAnsiWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CSubclass s(&log);
  bool unicode = true;
  // For a window of an ANSI class the out flag is set to false.
  ASSERT_TRUE(s.ssc_Subclass(ansi, 0, 1, true, &unicode));
  EXPECT_FALSE(unicode);
  s.ssc_Terminate();
  ::DestroyWindow(ansi);
}

TEST_F(CSubclassTest, DeletedMessagesAreNotDeliveredAnyMore) {
  CSubclass s(&log);
  Record(s);
  ASSERT_TRUE(s.ssc_Subclass(window.hwnd()));
  s.ssc_AddMsg(window.hwnd(), kA, CSubclass::MSG_AFTER);
  s.ssc_AddMsg(window.hwnd(), kB, CSubclass::MSG_AFTER);
  // ssc_DelMsg takes the messages as a list of values. After both deletions neither kA nor kB
  // reaches the after handler.
  s.ssc_DelMsg(window.hwnd(), CSubclass::MSG_AFTER, {std::int32_t{static_cast<std::int32_t>(kA)}, 3.0});
  s.ssc_AddMsg(window.hwnd(), kB, CSubclass::MSG_AFTER);  // already there: not added into the freed slot
  s.ssc_DelMsg(window.hwnd(), CSubclass::MSG_AFTER, {std::int32_t{static_cast<std::int32_t>(kB)}});
  ::SendMessageW(window.hwnd(), kA, 0, 0);
  ::SendMessageW(window.hwnd(), kB, 0, 0);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace ctl::test
