/*
 * Checks where the process settings come from and how the title bar helpers act on a real window.
 * The portal address is taken from ZUVO_PORTAL_URL when it holds an address, else from the first
 * line of portal.url in the program folder, else the default, and the news and help pages are
 * built under it. ApiBarTest creates a captioned popup so ShowTitleBar and SetRoundRgn can be
 * checked through the window's style and region.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "client/core/title_bar_style.h"
#include "client/win32/chrome/api_bar.h"
#include "client/win32/services/process_settings.h"
#include "tests/client_win32/test_folder.h"

namespace zuvo::client {
namespace {

std::u16string U(const std::wstring& w) { return std::u16string(w.begin(), w.end()); }

TEST(ProcessSettings, ProgramFolderAndDefaults) {
  ::SetEnvironmentVariableW(L"ZUVO_PORTAL_URL", nullptr);
  const std::u16string exeFolder = U(testing::ExeFolder());
  // ProgramFolder lacks the trailing backslash that ExeFolder keeps.
  EXPECT_EQ(ProgramFolder() + u"\\", exeFolder);
  const Settings s = LoadProcessSettings();
  EXPECT_EQ(s.appDir, exeFolder);
  EXPECT_EQ(s.baseUrl, kDefaultBaseUrl);
  EXPECT_FALSE(s.portalOverridden);
}

TEST(ProcessSettings, EnvironmentThenFileOverride) {
  testing::ScratchFolder folder(L"settings");
  const std::wstring file = folder.path() + L"portal.url";
  {
    std::ofstream out(file.c_str(), std::ios::binary);
    // The file starts with a UTF-8 byte order mark and uses CRLF line ends; only its first line is
    // used, and it gains a trailing slash.
    out << "\xEF\xBB\xBFhttp://127.0.0.1:8766\r\nignored\r\n";
  }
  // The scratch folder without its final backslash, in the form ProgramFolder gives.
  const std::u16string programFolder = U(folder.path().substr(0, folder.path().size() - 1));
  ::SetEnvironmentVariableW(L"ZUVO_PORTAL_URL", L"http://127.0.0.1:8765/");
  const Settings fromEnv = LoadSettingsFor(programFolder);
  ::SetEnvironmentVariableW(L"ZUVO_PORTAL_URL", L"not an address");
  // An environment value that is not an address falls through to the file.
  const Settings badEnv = LoadSettingsFor(programFolder);
  ::SetEnvironmentVariableW(L"ZUVO_PORTAL_URL", nullptr);
  const Settings fromFile = LoadSettingsFor(programFolder);
  ::DeleteFileW(file.c_str());
  const Settings none = LoadSettingsFor(programFolder);

  EXPECT_EQ(fromEnv.baseUrl, u"http://127.0.0.1:8765/");
  EXPECT_EQ(fromEnv.newsUrl, u"http://127.0.0.1:8765/maker/news.html");
  EXPECT_EQ(fromFile.baseUrl, u"http://127.0.0.1:8766/");
  EXPECT_EQ(badEnv.baseUrl, u"http://127.0.0.1:8766/");
  EXPECT_EQ(fromFile.helpUrl, u"http://127.0.0.1:8766/maker/help.htm");
  // appDir keeps the trailing backslash.
  EXPECT_EQ(fromFile.appDir, U(folder.path()));
  EXPECT_EQ(none.baseUrl, kDefaultBaseUrl);
}

class ApiBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = ::CreateWindowExW(0, L"STATIC", L"t", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 10, 10, 200, 100,
                             nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override { ::DestroyWindow(hwnd); }
  std::uint32_t Style() const { return static_cast<std::uint32_t>(::GetWindowLongW(hwnd, GWL_STYLE)); }
  HWND hwnd = nullptr;
};

TEST_F(ApiBarTest, HideThenShowTitleBar) {
  ASSERT_TRUE(Api_bar::ShowTitleBar(hwnd, false));
  // Hiding clears every bit in kTitleBarHideBits but keeps the system menu and the minimise box.
  EXPECT_EQ(Style() & kTitleBarHideBits, 0u);
  EXPECT_EQ(Style() & (WS_SYSMENU | WS_MINIMIZEBOX), static_cast<std::uint32_t>(WS_SYSMENU | WS_MINIMIZEBOX));
  ASSERT_TRUE(Api_bar::ShowTitleBar(hwnd, true));
  EXPECT_EQ(Style() & kTitleBarShowBits, kTitleBarShowBits);
}

TEST_F(ApiBarTest, RoundRegionIsHandedToTheWindow) {
  // A 200 x 100 region whose corners are rounded with 6 x 6 ellipses.
  ASSERT_TRUE(Api_bar::SetRoundRgn(hwnd, 200, 100, 6, 6));
  HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies the window's region into probe, which has to exist beforehand.
  ASSERT_NE(::GetWindowRgn(hwnd, probe), ERROR);
  RECT box = {};
  ::GetRgnBox(probe, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 100);
  EXPECT_TRUE(::PtInRegion(probe, 100, 50));
  EXPECT_FALSE(::PtInRegion(probe, 0, 0)) << "corners are cut";
  ::DeleteObject(probe);
}

}  // namespace
}  // namespace zuvo::client
