/*
 * Tests mSqlite, the module-level SQLite wrappers, and the Catalog built on SqliteModule. With no
 * library present each wrapper returns 1, zero or an empty string without throwing, and an empty
 * folder argument means the canonicalised program folder. CatalogueRoundTrip copies sqlite3.dll
 * and the npGameData.DLL catalogue into a scratch folder whose name holds CJK characters and an
 * apostrophe. It then drives inserts, lookups, favourites, deletions, logins and the close flag
 * through Catalog, checking that the library is released after each operation and that a missing
 * or foreign library or a missing database yields a status, not an exception.
 */
#include "client/win32/services/msqlite.h"

#include <gtest/gtest.h>

#include "client/win32/services/process_settings.h"
#include "tests/client_win32/test_folder.h"

namespace zuvo::client {
namespace {

// Copies wchar_t units into char16_t units one to one.
std::u16string U(const std::wstring& w) { return std::u16string(w.begin(), w.end()); }
std::wstring W(const std::u16string& u) { return std::wstring(u.begin(), u.end()); }

TEST(mSqlite, EveryWrapperIsInertAfterAMissingDll) {
  testing::ScratchFolder empty(L"nolib");
  // SqliteInit returns 1 when sqlite3.dll is absent from the given folder, and 0 on success as in
  // the next test.
  EXPECT_EQ(mSqlite::SqliteInit(U(empty.path())), 1);
  SqliteHandle db = 0, stmt = 0;
  const char* tail = nullptr;
  EXPECT_EQ(mSqlite::SqliteOpen(U(empty.path()) + u"npGameData.DLL", db), 1);
  EXPECT_EQ(mSqlite::SqlitePrepare(db, u"Select * From [Install]", 0, stmt, tail), 1);
  EXPECT_EQ(mSqlite::SqliteExec(db, u"Update Install Set [I_Close]=0"), 1);
  EXPECT_EQ(mSqlite::SqliteStep(stmt), 1);
  EXPECT_EQ(mSqlite::SqliteColumnText(stmt, 0), u"");
  EXPECT_EQ(mSqlite::SqliteColumnInt(stmt, 0), 0);
  EXPECT_EQ(mSqlite::SqliteColumnBytes(stmt, 0), 0);
  EXPECT_EQ(mSqlite::SqliteErrMsg(db), u"");
  EXPECT_EQ(mSqlite::SqliteFinalize(stmt), 1);
  EXPECT_EQ(mSqlite::SqliteClose(db), 1);
  int shutdown = -1;
  // Shutdown with nothing loaded still returns 1 and does not throw.
  EXPECT_NO_THROW(shutdown = mSqlite::SqliteShutdown());
  EXPECT_EQ(shutdown, 1);
  // The failed init still records the path it tried: the folder followed by sqlite3.dll.
  EXPECT_EQ(mSqlite::Module().lastLibraryPath(), U(empty.path()) + u"sqlite3.dll");
}

TEST(mSqlite, EmptyFolderMeansTheProgramFolder) {
  ASSERT_EQ(mSqlite::SqliteInit(), 0);
  // ProgramFolder has no trailing backslash, so one is added before canonicalising, and the result
  // must contain no doubled backslash.
  const std::u16string expected = mSqlite::CanonicalPath(ProgramFolder() + u"\\") + u"sqlite3.dll";
  EXPECT_EQ(mSqlite::Module().lastLibraryPath(), expected);
  EXPECT_EQ(expected.find(u"\\\\"), std::u16string::npos);
  EXPECT_EQ(U(testing::ExeFolder()) + u"sqlite3.dll", expected);
  // The first shutdown releases the library SqliteInit loaded and returns 0; a second finds
  // nothing loaded and returns 1.
  EXPECT_EQ(mSqlite::SqliteShutdown(), 0);
  EXPECT_EQ(mSqlite::SqliteShutdown(), 1);
}

TEST(mSqlite, CanonicalPath) {
  // "." segments are dropped and ".." removes the segment before it, so a\.\b\..\c becomes a\c;
  // the trailing backslash is kept.
  EXPECT_EQ(mSqlite::CanonicalPath(u"C:\\a\\.\\b\\..\\c\\"), u"C:\\a\\c\\");
  EXPECT_EQ(mSqlite::CanonicalPath(u"C:\\x\\"), u"C:\\x\\");
}

TEST(mSqlite, ConversionsOfTheModule) {
  EXPECT_EQ(mSqlite::StrToUtf8(u"\u4E2D"), "\xE4\xB8\xAD");
  // A cut UTF-8 sequence again gives "?", as in the lenient decoder.
  EXPECT_EQ(mSqlite::Utf8PtrToBytes("a\xE4\xB8"), u"a?");
  // StrFromAnsiPtr maps byte 0xE4 to U+00E4 instead of reading UTF-8, and a null pointer gives an
  // empty string.
  EXPECT_EQ(mSqlite::StrFromAnsiPtr("\xE4x"), u"\u00E4x");
  EXPECT_EQ(mSqlite::StrFromAnsiPtr(nullptr), u"");
}

// A program folder with a Chinese name and an apostrophe, holding the shipped
// sqlite3.dll and catalogue template.
class CatalogueRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.CopyIn(testing::ExeFolder(), L"sqlite3.dll"));
    ASSERT_TRUE(folder.CopyIn(testing::ExeFolder(), L"npGameData.DLL"));
  }
  bool LibraryStillLoaded() const { return ::GetModuleHandleW((folder.path() + L"sqlite3.dll").c_str()) != nullptr; }

  // The folder name mixes CJK characters, a space and an apostrophe, so every path built from it
  // carries them.
  testing::ScratchFolder folder{L"\u6E38\u620F O'Brien"};
  DynamicSqliteApi api;
  // Members are built in declaration order: folder first, since module and catalog both take its
  // path, then api, module on api, and catalog on module with the catalogue file name.
  SqliteModule module{api, U(folder.path())};
  Catalog catalog{module, {U(folder.path()), u"npGameData.DLL"}};
};

TEST_F(CatalogueRoundTrip, ChineseAndApostropheNames) {
  const std::u16string flash = u"\u718A\u732B \u8DF3\u8DF3";
  const std::u16string web = u"Tom's Garden";
  // The copied catalogue starts with its close flag at 1.
  EXPECT_EQ(catalog.readClose().iClose, 1);
  ASSERT_EQ(catalog.insertFlashLocal(flash, u"\u952E\u76D8: \u2190\u2192", u"http://127.0.0.1:8765/g/1.html"),
            OpStatus::kOk);
  // The module is looked up by full path, so only the copy in the scratch folder counts.
  EXPECT_FALSE(LibraryStillLoaded()) << "each operation releases the library";
  ASSERT_EQ(catalog.insertWeb(web, u"http://127.0.0.1:8765/webgames/tom's/play.html", u"http://p/t"), OpStatus::kOk);

  const auto found = catalog.findByName(flash);
  ASSERT_EQ(found.status, OpStatus::kOk);
  ASSERT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.rows[0].gId, 2);
  EXPECT_EQ(found.rows[0].Name(), flash);
  // gName stores the name percent-encoded as UTF-8 with the space left as is, and Name() decodes
  // it back.
  EXPECT_EQ(found.rows[0].gName, u"%E7%86%8A%E7%8C%AB %E8%B7%B3%E8%B7%B3");
  EXPECT_EQ(found.rows[0].Introduce(), u"\u952E\u76D8: \u2190\u2192");

  ASSERT_EQ(catalog.setFavourite(web, 2), OpStatus::kOk);
  const auto favourites = catalog.listFavourites();
  ASSERT_EQ(favourites.rows.size(), 1u);
  EXPECT_EQ(favourites.rows[0].Name(), web);
  EXPECT_EQ(favourites.rows[0].wUrl, u"http://127.0.0.1:8765/webgames/tom's/play.html");
  EXPECT_EQ(favourites.rows[0].gType, kGameTypeWeb);

  ASSERT_EQ(catalog.markDeleted(web), OpStatus::kOk);
  const auto all = catalog.listAll();
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_EQ(all.rows[0].Name(), flash);
  // Marking the web game deleted removes it from listAll but not from listFavourites.
  EXPECT_EQ(catalog.listFavourites().rows.size(), 1u);

  ASSERT_EQ(catalog.rememberLogin(u"\u73A9\u5BB6", u"\u5BC6\u7801'1"), OpStatus::kOk);
  // A second login for the same user replaces the password instead of adding a row.
  ASSERT_EQ(catalog.rememberLogin(u"\u73A9\u5BB6", u"\u5BC6\u7801'2"), OpStatus::kOk);
  const auto users = catalog.findUser(u"\u73A9\u5BB6");
  ASSERT_EQ(users.rows.size(), 1u);
  EXPECT_EQ(users.rows[0].PassWord(), u"\u5BC6\u7801'2");

  ASSERT_EQ(catalog.writeClose(0), OpStatus::kOk);
  EXPECT_EQ(catalog.readClose().iClose, 0);
  EXPECT_FALSE(LibraryStillLoaded());
  // After writeClose, the last operation, the module is left not ready.
  EXPECT_FALSE(module.ready());
}

TEST_F(CatalogueRoundTrip, MissingLibraryIsQuiet) {
  ASSERT_TRUE(::DeleteFileW((folder.path() + L"sqlite3.dll").c_str()));
  Rows<GameRow> all;
  EXPECT_NO_THROW(all = catalog.listAll());
  EXPECT_EQ(all.status, OpStatus::kNotReady);
  EXPECT_EQ(catalog.insertWeb(u"x", u"y", u"z"), OpStatus::kNotReady);
  // readClose holds no value at all, rather than 1 or 0, when the library is missing.
  EXPECT_FALSE(catalog.readClose().iClose.has_value());
}

TEST_F(CatalogueRoundTrip, ForeignLibraryRaisesNothingAndIsReleased) {
  // A "sqlite3.dll" that lacks the SQLite exports.
  ASSERT_TRUE(::CopyFileW((testing::ExeFolder() + L"cdecl_probe.dll").c_str(), (folder.path() + L"sqlite3.dll").c_str(),
                          FALSE));
  Rows<GameRow> all;
  EXPECT_NO_THROW(all = catalog.listAll());
  // A library lacking the exports gives kLibraryError, apart from kNotReady for a missing file.
  EXPECT_EQ(all.status, OpStatus::kLibraryError);
  EXPECT_EQ(catalog.insertWeb(u"x", u"y", u"z"), OpStatus::kLibraryError);
  EXPECT_FALSE(LibraryStillLoaded());
  // Neither the copied file's path nor the probe's own name resolves to a loaded module
  // afterwards.
  EXPECT_EQ(::GetModuleHandleW(L"cdecl_probe.dll"), nullptr);
}

TEST_F(CatalogueRoundTrip, MissingDatabaseFindsNothingAndCreatesNoTables) {
  ASSERT_TRUE(::DeleteFileW((folder.path() + L"npGameData.DLL").c_str()));
  // Without the catalogue file no rows are found, and the insert does not succeed.
  EXPECT_TRUE(catalog.listAll().rows.empty());
  EXPECT_NE(catalog.insertWeb(u"x", u"y", u"z"), OpStatus::kOk);
  EXPECT_FALSE(LibraryStillLoaded());
}

}  // namespace
}  // namespace zuvo::client
