// The find-games page's openTable links against the real tab strip: the path
// the page runs (the strip's key look-up, then select or open).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/win32/windows/game_pages_host.h"
#include "client/win32/windows/main_game.h"
#include "client/win32/windows/page_tabs.h"
#include "tests/client_app_win32/test_windows.h"

using namespace zuvo::client;

namespace {

class StripHost final : public IGamePagesHost {
 public:
  StripHost() {
    main_ = test_support::MakeTestWindow(L"ZuvoOpenTableTest", DefWindowProcW, 800, 600);
    container_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 30, 800, 570, main_, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    created_ = tabs_.Create(main_, RECT{0, 0, 800, 30}, container_);
  }
  ~StripHost() {
    if (main_) DestroyWindow(main_);
  }
  bool created() const { return created_; }
  // A page as the client's fixed tabs are: a window, no key, no close button.
  void AddFixed(const wchar_t* caption) { tabs_.Add(caption, L"", NewPage(), false); }

  PageTabs& Tabs() override { return tabs_; }
  HWND PageContainer() const override { return container_; }
  HWND MainWindow() const override { return main_; }
  MainMe* Library() override { return nullptr; }
  bool Closing() const override { return false; }
  void SelectTabSoon(int index) override { tabs_.Select(index); }
  void SetFullScreen(bool) override {}
  // As the main window does: a closable tab keyed and captioned by the caption, selected.
  void OpenDownloadTab(const std::wstring& caption, const std::wstring& pageUrl) override {
    opened.emplace_back(caption, pageUrl);
    tabs_.Select(tabs_.Add(caption, caption, NewPage(), true));
  }

  std::vector<std::pair<std::wstring, std::wstring>> opened;

 private:
  HWND NewPage() {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 800, 570, container_, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
  }
  HWND main_ = nullptr, container_ = nullptr;
  PageTabs tabs_;
  bool created_ = false;
};

TEST(OpenTableLink, SelectsTheTabKeyedByTheCaptionOrOpensANewOne) {
  StripHost host;
  ASSERT_TRUE(host.created());
  for (const wchar_t* caption : {L"Zuvo盒子", L"最新推荐", L"找游戏"}) host.AddFixed(caption);
  host.Tabs().Select(2);

  EXPECT_EQ(OpenTableLink(host, L"Space Rocks", L"http://h/space.html"), -1);
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0], std::make_pair(std::wstring(L"Space Rocks"), std::wstring(L"http://h/space.html")));
  EXPECT_EQ(host.Tabs().Count(), 4);
  EXPECT_EQ(host.Tabs().Selected(), 3);

  // The same caption again, in other letter case: only selected, not loaded again.
  host.Tabs().Select(2);
  EXPECT_EQ(OpenTableLink(host, L"SPACE ROCKS", L"http://h/other.html"), 3);
  EXPECT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.Tabs().Selected(), 3);
  EXPECT_EQ(host.Tabs().Count(), 4);

  // A fixed tab's caption is no key: a page of that name gets a tab of its own.
  EXPECT_EQ(OpenTableLink(host, L"找游戏", L"http://h/find.html"), -1);
  EXPECT_EQ(OpenTableLink(host, L"方块消除", L"http://h/fk.html"), -1);
  EXPECT_EQ(host.opened.size(), 3u);
  EXPECT_EQ(host.Tabs().Count(), 6);
  EXPECT_EQ(OpenTableLink(host, L"方块消除", L"http://h/fk.html"), 5);

  // Once its tab is closed, the caption opens a new tab again.
  host.Tabs().Remove(3);
  EXPECT_EQ(OpenTableLink(host, L"Space Rocks", L"http://h/space.html"), -1);
  EXPECT_EQ(host.opened.size(), 4u);
  EXPECT_EQ(host.Tabs().Selected(), host.Tabs().Count() - 1);
}

}  // namespace
