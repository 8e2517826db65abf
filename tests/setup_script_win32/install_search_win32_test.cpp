// The Win32 searches and folder creation against the real registry and disk.
#include <windows.h>

#include <gtest/gtest.h>

#include "setup/script/win32/install_search_win32.h"
#include "wide.h"

namespace zuvo::setup {
namespace {

// Joins the system temp path (n characters, trailing backslash included), the given name and the
// tick count. Nothing is created here.
std::u16string TempFolder(const char16_t* name) {
  wchar_t buf[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, buf);
  std::u16string path = FromWide(std::wstring(buf, n)) + name + FromWide(std::to_wstring(GetTickCount()));
  return path;
}

// Creates or truncates an empty file. If the ASSERT fails, it leaves only this helper, not the
// test.
void MakeFile(const std::u16string& path) {
  HANDLE h = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

// FindInstallPathInRegistry must return REG_SZ text only, and it matches the root name regardless
// of case ("hkey_current_user"). A DWORD value, a missing value or a missing key all give an empty
// string.
TEST(InstallSearchWin32, RegistryValueIsReadWithoutCreatingTheKey) {
  const std::wstring subkey = L"Software\\ZuvoSetupScriptTest\\乗";
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  const std::wstring data = L"C:\\Games\\乗";
  // The size is in bytes and includes the terminating null.
  ASSERT_EQ(RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  const DWORD number = 5;
  ASSERT_EQ(RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number), ERROR_SUCCESS);
  RegCloseKey(key);

  TCOMPILE_INSSEARCH_PARMS parms;
  parms.keyPath = u"hkey_current_user\\Software\\ZuvoSetupScriptTest\\乗";
  parms.valueName = u"Path";
  EXPECT_EQ(FindInstallPathInRegistry(parms), u"C:\\Games\\乗");
  parms.valueName = u"Number";
  EXPECT_EQ(FindInstallPathInRegistry(parms), u"");  // not text
  parms.valueName = u"Missing";
  EXPECT_EQ(FindInstallPathInRegistry(parms), u"");
  parms.keyPath = u"HKEY_CURRENT_USER\\Software\\ZuvoSetupScriptTest\\NotThere";
  parms.valueName = u"Path";
  EXPECT_EQ(FindInstallPathInRegistry(parms), u"");
  HKEY probe;
  // The lookup of a missing key must not create that key.
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ZuvoSetupScriptTest\\NotThere", 0, KEY_READ, &probe), ERROR_SUCCESS);
  // Removes the whole test tree, including the 乗 subkey.
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZuvoSetupScriptTest");
}

// The base folder is new on the first call, so it is recorded too, giving base, A, 乗, Deep. The
// second call adds only B.
TEST(InstallSearchWin32, CreateDirsAndDiskSearchOnTheRealDisk) {
  const std::u16string base = TempFolder(u"zuvo_search_");
  Win32DirectoryMaker maker;
  TCustomUnsLib lib;
  ASSERT_TRUE(lib.CreateDirs(base + u"\\A\\乗\\Deep", maker));
  ASSERT_TRUE(lib.CreateDirs(base + u"\\B", maker));
  ASSERT_EQ(lib.Log().files.size(), 5u);  // base, A, 乗, Deep, B
  EXPECT_EQ(lib.Log().files[0].path, base);
  EXPECT_EQ(lib.Log().files[3].path, base + u"\\A\\乗\\Deep");
  EXPECT_TRUE(maker.DirectoryExists(base + u"\\A\\乗\\Deep"));
  MakeFile(base + u"\\A\\乗\\Deep\\Game.EXE");
  MakeFile(base + u"\\B\\game.exe");

  Win32SearchFileSystem fs;
  std::vector<std::u16string> visited;
  // SearchFileInDir matches names regardless of case, so "game.exe" finds Game.EXE. Each visited
  // folder is passed to the callback.
  const auto found = SearchFileInDir(base + u"\\", {u"game.exe"}, fs, [&](const std::u16string& p) { visited.push_back(p); });
  // Listing order decides between A and B; either way the folder holds the file.
  EXPECT_TRUE(found == base + u"\\A\\乗\\Deep" || found == base + u"\\B") << found.size();
  EXPECT_FALSE(visited.empty());

  TCOMPILE_INSSEARCH_PARMS parms;
  parms.fileNames = {u"GAME.exe"};
  parms.ownFolderFirst = true;
  // With ownFolderFirst, the search starts from the given folder, base\A, and finds Deep beneath
  // it.
  EXPECT_EQ(FindInstallPathOnDisk(parms, base + u"\\A", {}, fs, nullptr), base + u"\\A\\乗\\Deep");

  // Walking the log backwards removes children before their parents. Afterwards the base folder
  // must be gone.
  for (auto it = lib.Log().files.rbegin(); it != lib.Log().files.rend(); ++it) {
    DeleteFileW(ToWide(it->path + u"\\Game.EXE").c_str());
    DeleteFileW(ToWide(it->path + u"\\game.exe").c_str());
    RemoveDirectoryW(ToWide(it->path).c_str());
  }
  EXPECT_FALSE(maker.DirectoryExists(base));
}

// The first fixed-drive root has three characters, as in "C:\". An unset variable gives an empty
// string.
TEST(InstallSearchWin32, DrivesAndEnvironment) {
  const auto roots = FixedDriveRoots();
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(roots[0].size(), 3u);
  const auto env = Win32Environment();
  EXPECT_FALSE(env(u"PROGRAMFILES").empty());
  EXPECT_FALSE(env(u"WINDIR").empty());
  EXPECT_EQ(env(u"ZUVO_NO_SUCH_VARIABLE"), u"");
}

}  // namespace
}  // namespace zuvo::setup
