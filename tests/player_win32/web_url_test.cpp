// WebURL with the real built-in browser view and a tab item of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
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
  std::wstring dir = std::wstring(tmp) + L"zuvo-weburl-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  ::CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

std::wstring WritePage(const std::wstring& name, const std::string& html) {
  const std::wstring path = TempFolder() + name;
  std::ofstream(path.c_str(), std::ios::binary) << html;
  return path;
}

std::wstring Portal() {
  wchar_t buffer[256] = {};
  ::GetEnvironmentVariableW(L"ZUVO_PORTAL_URL", buffer, 256);
  return buffer;
}

struct WebUrlTest : ::testing::Test {
  void SetUp() override { ::SetEnvironmentVariableW(L"ZUVO_BROWSER_ENGINE", L"builtin"); }
  // The page in a tab of its own, as the player adds it.
  std::unique_ptr<WebURL> AddPage(const std::wstring& url) {
    auto page = WebURL::Create(L"about:blank");
    EXPECT_TRUE(page);
    page->OpenUrl(FromWide(url));
    const std::u16string key = u"Game" + FromWide(url);
    strip.items.Add(key, *page, ctl::IndexArg(key));
    return page;
  }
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
  EXPECT_TRUE(PumpMessagesUntil([&] { return Caption() == u"测试"; }, 15000)) << ToWide(Caption()).size();
  page->OpenUrl(FromWide(second));
  EXPECT_TRUE(PumpMessagesUntil([&] { return Caption() == u"Second"; }, 15000));
  strip.items.Clear();
}

TEST_F(WebUrlTest, APageWithoutATitleKeepsTheKeyAsCaption) {
  const std::wstring plain = WritePage(L"plain.html", "<html><body>no title here</body></html>");
  auto page = AddPage(plain);
  ASSERT_TRUE(PumpMessagesUntil(
      [&] { return !page->View()->Busy() && page->View()->OuterHtml().value_or(L"").find(L"no title") != std::wstring::npos; },
      15000));
  PumpMessagesUntil([] { return false; }, 500);  // any late title would have come by now
  EXPECT_EQ(Caption(), u"Game" + FromWide(plain));
  strip.items.Clear();
}

TEST_F(WebUrlTest, TheViewLiesTwoPixelsBeyondPicture1) {
  auto page = WebURL::Create(L"about:blank");
  ASSERT_TRUE(page);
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
    EXPECT_EQ(view.right - view.left, size.cx + 4);
    EXPECT_EQ(view.bottom - view.top, size.cy + 4);
  }
  page->Unload();
}

TEST_F(WebUrlTest, APageUnloadedWhileLoadingWritesNothingAfterwards) {
  ASSERT_FALSE(Portal().empty()) << "run through portal/run_with_portal.py";
  const std::wstring url = Portal() + L"fail/slow?seconds=2";
  auto page = AddPage(url);
  PumpMessagesUntil([] { return false; }, 300);
  const auto item = strip.items.Item(ctl::IndexArg(std::int32_t{0}));
  ASSERT_TRUE(strip.items.Remove(ctl::IndexArg(std::int32_t{0}), true));
  EXPECT_TRUE(page->Unloaded());
  // The slow reply (titled "慢速页面") arrives while nothing is left to receive it.
  PumpMessagesUntil([] { return false; }, 3500);
  EXPECT_EQ(strip.items.Count(), 0);
  EXPECT_EQ(page->View(), nullptr);
  EXPECT_EQ(item->Caption(), u"Game" + FromWide(url));
}

}  // namespace
}  // namespace zuvo::player
