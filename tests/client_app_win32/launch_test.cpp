/*
 * Tests the library page starting web games through the player next to the program. The fixture
 * copies the catalogue, sqlite3.dll and a logging test player into a fresh folder, then points the
 * settings and both log variables there. The page starts the player once, with the address, and
 * passes later addresses to it over DDE; it waits for a player that is still starting. Tests count
 * lines in the launch log and the player log to see how many starts and sends happened.
 * EndOurPlayers ends only the players run from the program's folder, and TearDown calls it so no
 * player outlives a test.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

#include "client/core/settings.h"
#include "client/win32/services/launch_process.h"
#include "client/win32/windows/library_page.h"
#include "client/win32/services/msqlite.h"
#include "tests/client_app_win32/test_windows.h"
#include "wide.h"
#include "zuvo/utf.h"

using namespace zuvo;
using namespace zuvo::client;

namespace {
using test_support::ReadWholeFile;

// Keeps the trailing backslash, because rfind plus one cuts just after the last separator.
std::wstring BinDir() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s = path;
  return s.substr(0, s.rfind(L'\\') + 1);
}

// Counts the lines that begin with prefix. Each launch-log line begins with the quoted executable
// path, so counting lines that start with a quote counts starts.
int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

// Records what the page asks of its host. GameTabOpen is true only for the name put in openTab.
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

HWND Parent() { return test_support::MakeTestWindow(L"ZuvoLaunchTestParent", DefWindowProcW, 800, 600); }

class LibraryLaunch : public ::testing::Test {
 protected:
  // A per-test counter added to the process id gives each test a new folder. Clearing
  // ZUVO_LAUNCH_DRY_RUN stops an earlier test's dry-run setting from carrying over.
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
  // Ends any player this folder started before the parent window goes.
  void TearDown() override {
    EndOurPlayers();
    if (parent_) DestroyWindow(parent_);
  }
  std::wstring dir_;
  HWND parent_ = nullptr;
  static inline int counter_ = 0;
};

// Starts a stand-in player from `exe`; the process handle is the caller's.
HANDLE StartPlayer(const std::wstring& exe) {
  // CreateProcessW can write into the command buffer, so a mutable string is passed. The thread
  // handle is closed at once and only the process handle is returned.
  std::wstring cmd = L"\"" + exe + L"\" http://127.0.0.1:9/x.html";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

// A zero-timeout wait that times out means the process has not ended.
bool Running(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

// Polls for a DDE answer up to 100 times at 100 ms, so at most about 10 seconds.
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
  // The player is up, so these two runs go over DDE: one start line and two exec lines in total.
  page.Image_Flash_Run(L"Web Game");
  page.Image_Flash_Run(L"Web Game");
  const std::string launches = ReadWholeFile(dir_ + L"\\launch.log");
  EXPECT_EQ(CountLines(launches, "\""), 1) << launches;
  EXPECT_NE(launches.find("Pondrix.exe\" http://127.0.0.1:9/webgames/x/play.html"), std::string::npos) << launches;
  const std::string player = ReadWholeFile(dir_ + L"\\player.log");
  EXPECT_EQ(CountLines(player, "start "), 1) << player;
  EXPECT_EQ(CountLines(player, "exec http://127.0.0.1:9/webgames/x/play.html"), 2) << player;
  // Quit ends the players started from this program folder, and only those.
  const std::wstring otherDir = dir_ + L"-other";
  CreateDirectoryW(otherDir.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW((BinDir() + L"fake_pondrix.exe").c_str(), (otherDir + L"\\Pondrix.exe").c_str(), FALSE));
  HANDLE other = StartPlayer(otherDir + L"\\Pondrix.exe");
  ASSERT_NE(other, nullptr);
  // Gives the other player time to start before the processes are counted.
  Sleep(500);
  EXPECT_EQ(EndOurPlayers(), 1);
  Sleep(300);
  EXPECT_TRUE(Running(other)) << "a player from another folder survives";
  TerminateProcess(other, 0);
  WaitForSingleObject(other, 5000);
  CloseHandle(other);
  Sleep(300);
  // Ours has been ended and the other one terminated, so nothing answers on DDE any more.
  EXPECT_FALSE(PlayerAnswers());
}

// Installed at a drive's root the program folder reads "C:\\" with two
// separators; our player must still be told from one in another folder,
// which a quit must leave running.
TEST(EndOurPlayers, AtDriveRootEndsOnlyThePlayerOfOurFolder) {
  const std::wstring bin = BinDir();
  const std::wstring rootPlayer = L"C:\\Pondrix.exe";
  const std::wstring otherDir = L"C:\\zuvo-other-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring otherPlayer = otherDir + L"\\Pondrix.exe";
  ASSERT_TRUE(CopyFileW((bin + L"fake_pondrix.exe").c_str(), rootPlayer.c_str(), FALSE));
  CreateDirectoryW(otherDir.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW((bin + L"fake_pondrix.exe").c_str(), otherPlayer.c_str(), FALSE));
  // Initialising with "C:\\" leaves appDir with a doubled separator, as the next assertion
  // requires; matching by folder has to cope with it.
  gSettings = InitSettings(u"C:\\", u"http://127.0.0.1:9/");
  ASSERT_EQ(gSettings.appDir, u"C:\\\\");  // the fault's setting: a doubled separator
  HANDLE ours = StartPlayer(rootPlayer);
  HANDLE other = StartPlayer(otherPlayer);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(other, nullptr);
  Sleep(500);
  ASSERT_TRUE(Running(ours));
  ASSERT_TRUE(Running(other));

  EXPECT_EQ(EndOurPlayers(), 1);
  EXPECT_EQ(WaitForSingleObject(ours, 5000), WAIT_OBJECT_0) << "the player of our folder ends";
  Sleep(300);
  EXPECT_TRUE(Running(other)) << "a player from another folder survives";

  // Cleanup ends both processes whatever the checks found, then removes the copied players and the
  // folder.
  TerminateProcess(ours, 0);
  TerminateProcess(other, 0);
  WaitForSingleObject(ours, 5000);
  WaitForSingleObject(other, 5000);
  CloseHandle(ours);
  CloseHandle(other);
  DeleteFileW(rootPlayer.c_str());
  DeleteFileW(otherPlayer.c_str());
  RemoveDirectoryW(otherDir.c_str());
}

// The catalogue keeps addresses percent-encoded; an address with Chinese
// characters as such (another source of rows) goes over as its UTF-8 bytes.
TEST_F(LibraryLaunch, AChineseAddressArrivesAsItsUtf8Bytes) {
  ASSERT_EQ(AppCatalog().insertWeb(u"Web Game", u"http://127.0.0.1:9/webgames/x/play.html", u"http://127.0.0.1:9/p.html"),
            OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Web Game");
  ASSERT_TRUE(WaitForPlayer());
  // Sent straight to the running player; the expected exec line carries the address's characters
  // as escaped UTF-8 bytes.
  EXPECT_TRUE(SendToPlayer(u"http://127.0.0.1:9/webgames/拼图/play.html"));
  const std::string player = ReadWholeFile(dir_ + L"\\player.log");
  EXPECT_EQ(CountLines(player, "exec http://127.0.0.1:9/webgames/\xE6\x8B\xBC\xE5\x9B\xBE/play.html"), 1) << player;
}

TEST_F(LibraryLaunch, AGameSentWhileThePlayerStartsWaitsForItInsteadOfStartingAnother) {
  // Set before the start so the spawned player inherits it and delays registering its DDE name by
  // 2 s.
  SetEnvironmentVariableW(L"FAKE_PONDRIX_DELAY_MS", L"2000");
  const std::u16string url = u"http://127.0.0.1:9/webgames/slow/play.html";
  ASSERT_EQ(AppCatalog().insertWeb(u"Slow", url, u"http://127.0.0.1:9/page.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Slow");  // starts the player, which answers only after 2 s
  // 300 ms is well short of the 2 s delay, so the player must not answer yet.
  Sleep(300);
  EXPECT_FALSE(PlayerAnswers());
  // This run must wait for the starting player: one start line, one exec line and one launch in
  // all, with the status left empty.
  page.Image_Flash_Run(L"Slow");  // waits for it
  SetEnvironmentVariableW(L"FAKE_PONDRIX_DELAY_MS", nullptr);
  const std::string player = ReadWholeFile(dir_ + L"\\player.log");
  EXPECT_EQ(CountLines(player, "start "), 1) << player;
  EXPECT_EQ(CountLines(player, "exec http://127.0.0.1:9/webgames/slow/play.html"), 1) << player;
  EXPECT_EQ(CountLines(ReadWholeFile(dir_ + L"\\launch.log"), "\""), 1);
  EXPECT_EQ(page.Status(), L"");
}

TEST_F(LibraryLaunch, AWebGameWithoutAnAddressStartsNothing) {
  // An empty address sets a status that says the game has no address, and nothing is launched.
  ASSERT_EQ(AppCatalog().insertWeb(u"Nowhere", u"", u"http://x/page.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Nowhere");
  EXPECT_NE(page.Status().find(L"没有网址"), std::wstring::npos);
  EXPECT_TRUE(ReadWholeFile(dir_ + L"\\launch.log").empty());
}

TEST_F(LibraryLaunch, AnAddressThatIsNoWebPageStartsNothing) {
  // In dry run a start would only be written to the launch log, so an empty log proves nothing was
  // started.
  SetEnvironmentVariableW(L"ZUVO_LAUNCH_DRY_RUN", L"1");  // a start would be written to the launch log
  // File URLs, a file URL ending in url_Pellgame, local and UNC paths and a res: address are all
  // refused with the same status as a game without an address.
  const std::u16string addresses[] = {u"file:///C:/windows/win.ini", u"file:///C:/windows/win.ini?url_Pellgame",
                                      u"C:\\windows\\win.ini", u"\\\\127.0.0.1\\share\\x.html", u"res://ieframe.dll/x"};
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  int n = 0;
  for (const std::u16string& address : addresses) {
    const std::u16string name = u"Hostile " + zuvo::Utf8ToUtf16(std::to_string(++n));
    ASSERT_EQ(AppCatalog().insertWeb(name, address, u"http://x/page.html"), OpStatus::kOk);
    page.Image_Flash_Run(ToWide(name));
    EXPECT_EQ(page.Status(), L"该游戏没有网址：" + ToWide(name)) << n;
  }
  EXPECT_TRUE(ReadWholeFile(dir_ + L"\\launch.log").empty());
  EXPECT_TRUE(ReadWholeFile(dir_ + L"\\player.log").empty());
}

// With Pondrix.exe deleted, the status names the missing file and the launch log stays empty.
TEST_F(LibraryLaunch, MissingPlayerStartsNothingAndSaysSo) {
  ASSERT_TRUE(DeleteFileW((dir_ + L"\\Pondrix.exe").c_str()));
  ASSERT_EQ(AppCatalog().insertWeb(u"Web Game", u"http://x/play.html", u"http://x/page.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Web Game");
  EXPECT_NE(page.Status().find(L"Pondrix.exe"), std::wstring::npos);
  EXPECT_TRUE(ReadWholeFile(dir_ + L"\\launch.log").empty());
}

// An http address containing url_Pellgame is launched with the Internet Explorer path quoted,
// followed by the address.
TEST_F(LibraryLaunch, PellgameAddressGoesToInternetExplorerQuoted) {
  SetEnvironmentVariableW(L"ZUVO_LAUNCH_DRY_RUN", L"1");
  ASSERT_EQ(AppCatalog().insertWeb(u"Pell", u"http://x/url_Pellgame/q.html", u"http://x/p.html"), OpStatus::kOk);
  Host host;
  MainMe page(host);
  ASSERT_TRUE(page.Create(parent_));
  page.Image_Flash_Run(L"Pell");
  EXPECT_EQ(ReadWholeFile(dir_ + L"\\launch.log"),
            "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" http://x/url_Pellgame/q.html\n");
}

// A name with a blank must work through the whole flow. The grid starts with the two games plus a
// "更多游戏" tile. GameRunWebUrl opens a tab with the page address, the third insertWeb argument, and
// FavoriteRun adds the current game. Image_Del then removes "A B" from the catalogue and goes back
// to the all-games view, so only "AB" is left.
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
