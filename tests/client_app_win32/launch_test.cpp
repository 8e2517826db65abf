#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

#include "client/core/settings.h"
#include "client/win32/launch_process.h"
#include "client/win32/library_page.h"
#include "client/win32/msqlite.h"
#include "wide.h"

using namespace zuvo;
using namespace zuvo::client;

namespace {
std::wstring BinDir() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s = path;
  return s.substr(0, s.rfind(L'\\') + 1);
}

std::string ReadFile(const std::wstring& path) {
  std::string text;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return text;
  char buf[4096];
  DWORD n = 0;
  while (::ReadFile(f, buf, sizeof(buf), &n, nullptr) && n > 0) text.append(buf, n);
  CloseHandle(f);
  return text;
}

int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

struct Host : ILibraryHost {
  std::wstring tabName, tabUrl;
  int selected = -1;
  void OpenGamePageTab(const std::wstring& name, const std::wstring& url) override { tabName = name; tabUrl = url; }
  void SelectTab(int index) override { selected = index; }
  bool GameTabOpen(const std::wstring& name) const override { return name == openTab; }
  void SelectGameTab(const std::wstring& name) override { selectedGame = name; }
  void OpenFlashTab(const std::wstring& name, const std::wstring& introduce, const std::wstring& swf) override {
    flashName = name;
    flashIntroduce = introduce;
    flashUrl = swf;
  }
  HWND MainWindow() const override { return nullptr; }
  std::wstring openTab, selectedGame, flashName, flashIntroduce, flashUrl;
};

HWND Parent() {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZuvoLaunchTestParent";
    return RegisterClassW(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, L"ZuvoLaunchTestParent", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

class LibraryLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    dir_ = std::wstring(tmp) + L"zuvo-launch-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter_++);
    CreateDirectoryW(dir_.c_str(), nullptr);
    const std::wstring bin = BinDir();
    ASSERT_TRUE(CopyFileW((bin + L"sqlite3.dll").c_str(), (dir_ + L"\\sqlite3.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((bin + L"npGameData.DLL").c_str(), (dir_ + L"\\npGameData.DLL").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((bin + L"fake_pondrix.exe").c_str(), (dir_ + L"\\Pondrix.exe").c_str(), FALSE));
    gSettings = InitSettings(FromWide(dir_), u"http://127.0.0.1:9/");
    SetEnvironmentVariableW(L"FAKE_PONDRIX_LOG", (dir_ + L"\\player.log").c_str());
    SetEnvironmentVariableW(L"ZUVO_LAUNCH_LOG", (dir_ + L"\\launch.log").c_str());
    SetEnvironmentVariableW(L"ZUVO_LAUNCH_DRY_RUN", nullptr);
    parent_ = Parent();
  }
  void TearDown() override {
    EndOurPlayers();
    if (parent_) DestroyWindow(parent_);
  }
  std::wstring dir_;
  HWND parent_ = nullptr;
  static inline int counter_ = 0;
};

bool WaitForPlayer() {
  for (int i = 0; i < 100; ++i) {
    if (PlayerAnswers()) return true;
    Sleep(100);
  }
  return false;
}
}  // namespace

TEST_F(LibraryLaunch, WebGameTwiceWhilePlayerRunsSendsTwoExecutesAndStartsOnePlayer) {
  const std::u16string url = u"http://127.0.0.1:9/webgames/x/play.html";
  ASSERT_EQ(AppCatalog().insertWeb(u"Web Game", url, u"http://127.0.0.1:9/page.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Web Game");  // no player yet: started with the address
  ASSERT_TRUE(WaitForPlayer());
  page.Image_Flash_Run(L"Web Game");
  page.Image_Flash_Run(L"Web Game");
  const std::string launches = ReadFile(dir_ + L"\\launch.log");
  EXPECT_EQ(CountLines(launches, "\""), 1) << launches;
  EXPECT_NE(launches.find("Pondrix.exe\" http://127.0.0.1:9/webgames/x/play.html"), std::string::npos) << launches;
  const std::string player = ReadFile(dir_ + L"\\player.log");
  EXPECT_EQ(CountLines(player, "start "), 1) << player;
  EXPECT_EQ(CountLines(player, "exec http://127.0.0.1:9/webgames/x/play.html"), 2) << player;
  // Quit ends the players started from this program folder.
  EXPECT_EQ(EndOurPlayers(), 1);
  Sleep(300);
  EXPECT_FALSE(PlayerAnswers());
}

TEST_F(LibraryLaunch, MissingPlayerStartsNothingAndSaysSo) {
  ASSERT_TRUE(DeleteFileW((dir_ + L"\\Pondrix.exe").c_str()));
  ASSERT_EQ(AppCatalog().insertWeb(u"Web Game", u"http://x/play.html", u"http://x/page.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Web Game");
  EXPECT_NE(page.Status().find(L"Pondrix.exe"), std::wstring::npos);
  EXPECT_TRUE(ReadFile(dir_ + L"\\launch.log").empty());
}

TEST_F(LibraryLaunch, PellgameAddressGoesToInternetExplorerQuoted) {
  SetEnvironmentVariableW(L"ZUVO_LAUNCH_DRY_RUN", L"1");
  ASSERT_EQ(AppCatalog().insertWeb(u"Pell", u"http://x/url_Pellgame/q.html", u"http://x/p.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Pell");
  EXPECT_EQ(ReadFile(dir_ + L"\\launch.log"),
            "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" http://x/url_Pellgame/q.html\n");
}

TEST_F(LibraryLaunch, NameWithBlankOpensFavouritesAndRemoves) {
  ASSERT_EQ(AppCatalog().insertWeb(u"A B", u"http://x/ab.html", u"http://x/页.html"), OpStatus::kOk);
  ASSERT_EQ(AppCatalog().insertWeb(u"AB", u"http://x/other.html", u"http://x/other-page.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  ASSERT_EQ(page.Grid().TileCount(), 3);  // two games and "更多游戏"
  page.Image_Flash_Run(L"A B");           // the current game is now "A B"
  page.GameRunWebUrl();
  EXPECT_EQ(host.tabName, L"A B");
  EXPECT_EQ(host.tabUrl, L"http://x/页.html");
  page.FavoriteRun();
  auto favs = AppCatalog().listFavourites();
  ASSERT_EQ(favs.rows.size(), 1u);
  EXPECT_EQ(favs.rows[0].Name(), u"A B");
  page.ShowFavourites();
  EXPECT_EQ(page.Grid().TileCount(), 2);
  page.Image_Del();
  EXPECT_FALSE(page.FavouritesShown());  // the all-games view comes back with its button held
  auto all = AppCatalog().listAll();
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_EQ(all.rows[0].Name(), u"AB");
  EXPECT_EQ(page.Grid().TileCount(), 2);
}
