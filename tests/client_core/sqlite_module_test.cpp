/*
 * Drives SqliteModule, Catalog and the RunReader and RunWriter sessions against a fake ISqliteApi
 * that logs each library call by name and throws when no library is bound. The tests fix the
 * contract. Wrappers go inert when loading fails, and each catalogue operation loads, initialises,
 * opens, works, closes, shuts down and unloads on its own. A failed initialise releases the
 * library, the library path is the canonical folder plus one backslash and sqlite3.dll, and bad
 * values are refused before anything loads. They also fix the exact call order and the lock-wait
 * budget passed to BusyTimeout.
 */
#include "client/core/sqlite_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/catalog.h"
#include "client/core/sqlite_session.h"
#include "zuvo/app_error.h"

namespace zuvo::client {
namespace {

// Records every SQLite call by name. Like the real library caller, any call
// with no library bound raises "DLL not loaded".
class FakeSqliteApi : public ISqliteApi {
 public:
  bool failLoad = false;
  int initializeResult = 0;
  int openResult = 0;
  int prepareResult = 0;
  int execResult = 0;
  // How many times Step reports a row after each prepare; PrepareV2 copies it into left_, so every
  // statement starts its count afresh.
  int rows = 0;
  int loads = 0, unloads = 0;
  std::vector<std::string> calls;
  std::vector<std::u16string> paths;
  // Appended by CanonicalPath to the folder it is given, letting a test see whether the module
  // builds the library path from the canonical form.
  std::u16string canonicalSuffix;

  std::u16string CanonicalPath(const std::u16string& folder) override { return folder + canonicalSuffix; }
  bool Load(const std::u16string& path) override {
    paths.push_back(path);
    if (failLoad) return false;
    ++loads;
    loaded_ = true;
    return true;
  }
  bool Unload() override {
    if (!loaded_) return false;
    ++unloads;
    loaded_ = false;
    return true;
  }
  bool IsLoaded() const override { return loaded_; }
  int Initialize() override { return Call("initialize", initializeResult); }
  int Shutdown() override { return Call("shutdown", 0); }
  // Handle 7 is written before Call can throw, so a handle still 0 afterwards proves the module
  // never called Open.
  int Open(const char* name, SqliteHandle* db) override {
    lastOpened = name;
    *db = 7;
    return Call("open", openResult);
  }
  int Close(SqliteHandle) override { return Call("close", 0); }
  int PrepareV2(SqliteHandle, const char* sql, int byteCount, SqliteHandle* stmt, const char**) override {
    lastSql = std::string(sql);
    lastByteCount = byteCount;
    *stmt = 9;
    left_ = rows;
    return Call("prepare", prepareResult);
  }
  int Exec(SqliteHandle, const char* sql) override {
    lastSql = sql;
    return Call("exec", execResult);
  }
  int BusyTimeout(SqliteHandle, int milliseconds) override {
    busyTimeouts.push_back(milliseconds);
    return Call("busy_timeout", 0);
  }
  std::vector<int> busyTimeouts;
  // Counts left_ down: with rows at 2 the steps answer row, row, then done.
  int Step(SqliteHandle) override { return Call("step", left_-- > 0 ? kSqliteRow : kSqliteDone); }
  int Finalize(SqliteHandle) override { return Call("finalize", 0); }
  // The comma operator logs the call and then returns "v"; ColumnBytes answers 1 to match that
  // length.
  const char* ColumnText(SqliteHandle, int) override { return Call("text", 0), "v"; }
  int ColumnBytes(SqliteHandle, int) override { return Call("bytes", 1); }
  int ColumnInt(SqliteHandle, int) override { return Call("int", 5); }
  const char* ErrMsg(SqliteHandle) override { return Call("errmsg", 0), "boom"; }

  std::string lastOpened, lastSql;
  int lastByteCount = -1;

 private:
  // Every library call passes through here, so calls lists only calls made while a library was
  // bound, and any other call throws.
  int Call(const char* name, int result) {
    if (!loaded_) throw AppException(kAppErrorBase, "cCDECL", "DLL not loaded");
    calls.emplace_back(name);
    return result;
  }
  bool loaded_ = false;
  int left_ = 0;
};

// With loading failed, each wrapper returns 1 for a status, an empty string for text and 0 for a
// column value, and shutdown must not throw.
TEST(SqliteModule, EveryWrapperIsInertAfterAFailedLoad) {
  FakeSqliteApi api;
  api.failLoad = true;
  SqliteModule m(api, u"C:\\Zuvo");
  EXPECT_EQ(m.SqliteInit(u""), 1);
  SqliteHandle db = 0, stmt = 0;
  const char* tail = nullptr;
  EXPECT_EQ(m.SqliteOpen(u"C:\\Zuvo\\npGameData.DLL", db), 1);
  EXPECT_EQ(m.SqlitePrepare(db, u"Select 1", 0, stmt, tail), 1);
  EXPECT_EQ(m.SqliteExec(db, u"Select 1"), 1);
  EXPECT_EQ(m.SqliteStep(stmt), 1);
  EXPECT_EQ(m.SqliteFinalize(stmt), 1);
  EXPECT_EQ(m.SqliteColumnText(stmt, 0), u"");
  EXPECT_EQ(m.SqliteColumnInt(stmt, 0), 0);
  EXPECT_EQ(m.SqliteColumnBytes(stmt, 0), 0);
  EXPECT_EQ(m.SqliteErrMsg(db), u"");
  EXPECT_EQ(m.SqliteClose(db), 1);
  int shutdown = -1;
  EXPECT_NO_THROW(shutdown = m.SqliteShutdown());
  EXPECT_EQ(shutdown, 1);
  EXPECT_TRUE(api.calls.empty());
  EXPECT_EQ(db, 0u);
}

// Three recorded paths for three operations show that each operation tries the load again rather
// than remembering the earlier failure.
TEST(SqliteModule, CatalogueOperationsAfterAFailedLoadTouchNothing) {
  FakeSqliteApi api;
  api.failLoad = true;
  SqliteModule m(api, u"C:\\Zuvo");
  Catalog catalog(m, {u"C:\\Zuvo\\", u"npGameData.DLL"});
  EXPECT_EQ(catalog.listAll().status, OpStatus::kNotReady);
  EXPECT_EQ(catalog.insertWeb(u"g", u"http://x/", u"http://y/"), OpStatus::kNotReady);
  EXPECT_FALSE(catalog.readClose().iClose.has_value());
  EXPECT_TRUE(api.calls.empty());
  EXPECT_EQ(api.paths.size(), 3u);
}

// Each failed initialise is followed by an unload and no shutdown call, so loads and unloads stay
// equal and nothing is left bound.
TEST(SqliteModule, InitializeFailureReleasesTheLibrary) {
  FakeSqliteApi api;
  api.initializeResult = 21;
  SqliteModule m(api, u"C:\\Zuvo");
  Catalog catalog(m, {u"C:\\Zuvo\\", u"npGameData.DLL"});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(catalog.setFavourite(u"g", 2), OpStatus::kNotReady);
  EXPECT_EQ(api.loads, 3);
  EXPECT_EQ(api.unloads, 3);
  EXPECT_FALSE(api.IsLoaded());
  EXPECT_FALSE(m.ready());
  EXPECT_EQ(api.calls, (std::vector<std::string>{"initialize", "initialize", "initialize"}));
}

struct PathCase {
  std::u16string folder;
  std::u16string expected;
};

class LibraryPathTable : public ::testing::TestWithParam<PathCase> {};

// An empty folder falls back to the folder given at construction. A missing trailing backslash is
// added, and an existing one is not doubled.
TEST_P(LibraryPathTable, OneBackslashBeforeTheName) {
  FakeSqliteApi api;
  SqliteModule m(api, u"C:\\Program Files\\Zuvo");
  ASSERT_EQ(m.SqliteInit(GetParam().folder), 0);
  ASSERT_EQ(api.paths.size(), 1u);
  EXPECT_EQ(api.paths[0], GetParam().expected);
  EXPECT_EQ(m.SqliteShutdown(), 0);
}

INSTANTIATE_TEST_SUITE_P(SqliteInit, LibraryPathTable,
                         ::testing::Values(PathCase{u"", u"C:\\Program Files\\Zuvo\\sqlite3.dll"},
                                           PathCase{u"C:\\x\\", u"C:\\x\\sqlite3.dll"},
                                           PathCase{u"C:\\x", u"C:\\x\\sqlite3.dll"}));

// The suffix proves the file name is appended to what CanonicalPath returns, not to the raw
// folder: "C:\a\" plus "canon\" plus "sqlite3.dll".
TEST(SqliteModule, LoadsFromTheCanonicalFolder) {
  FakeSqliteApi api;
  api.canonicalSuffix = u"canon\\";
  SqliteModule m(api, u"C:\\Zuvo");
  ASSERT_EQ(m.SqliteInit(u"C:\\a\\"), 0);
  EXPECT_EQ(api.paths.at(0), u"C:\\a\\canon\\sqlite3.dll");
}

// A second init shuts down and unloads the bound library before loading again. After one shutdown
// nothing is bound, so a second shutdown returns 1.
TEST(SqliteModule, SecondInitShutsTheFirstDown) {
  FakeSqliteApi api;
  SqliteModule m(api, u"C:\\Zuvo");
  ASSERT_EQ(m.SqliteInit(u""), 0);
  ASSERT_EQ(m.SqliteInit(u""), 0);
  EXPECT_EQ(api.loads, 2);
  EXPECT_EQ(api.unloads, 1);
  EXPECT_EQ(api.calls, (std::vector<std::string>{"initialize", "shutdown", "initialize"}));
  EXPECT_EQ(m.SqliteShutdown(), 0);
  EXPECT_EQ(m.SqliteShutdown(), 1);  // nothing bound any more
}

// The wait is set once after open and again after prepare. With two rows there are three steps,
// the last one ending the loop, then finalize, close and shutdown. The SQL reaches PrepareV2 as
// UTF-8: "Select " is 7 bytes plus 3 for the one CJK character, 10 in all.
TEST(SqliteSession, ReaderOrder) {
  FakeSqliteApi api;
  api.rows = 2;
  SqliteModule m(api, u"C:\\Zuvo");
  int seen = 0;
  const OpStatus status = RunReader(m, {u"C:\\Zuvo\\", u"npGameData.DLL"}, u"Select \u4E2D", [&](const RowReader& row) {
    EXPECT_EQ(row.Text(1), u"v");
    EXPECT_EQ(row.Int(0), 5);
    ++seen;
  });
  EXPECT_EQ(status, OpStatus::kOk);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(api.calls, (std::vector<std::string>{"initialize", "open", "busy_timeout", "prepare", "busy_timeout",
                                                  "step", "text", "int", "step", "text", "int", "step", "finalize",
                                                  "close", "shutdown"}));
  EXPECT_EQ(api.lastOpened, "C:\\Zuvo\\npGameData.DLL");
  EXPECT_EQ(api.lastSql, "Select \xE4\xB8\xAD");
  EXPECT_EQ(api.lastByteCount, 10);  // the UTF-8 length without its NUL
  EXPECT_EQ(api.unloads, 1);
}

// A failed open is still followed by close and shutdown, but by no wait and no statement.
TEST(SqliteSession, FailedOpenStillClosesAndShutsDown) {
  FakeSqliteApi api;
  api.openResult = 14;
  SqliteModule m(api, u"C:\\Zuvo");
  const std::vector<std::u16string> statements{u"Update Install Set [I_Close]=0"};
  EXPECT_EQ(RunWriter(m, {u"C:\\Zuvo\\", u"npGameData.DLL"}, statements), OpStatus::kOpenFailed);
  EXPECT_EQ(api.calls, (std::vector<std::string>{"initialize", "open", "close", "shutdown"}));
}

// After a failed prepare no step or finalize follows; the session goes straight to close.
TEST(SqliteSession, FailedPrepareReadsNothingAndDoesNotFinalize) {
  FakeSqliteApi api;
  api.prepareResult = 1;
  api.rows = 3;
  SqliteModule m(api, u"C:\\Zuvo");
  int seen = 0;
  EXPECT_EQ(RunReader(m, {u"C:\\Zuvo\\", u"d"}, u"Select", [&](const RowReader&) { ++seen; }),
            OpStatus::kStatementFailed);
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(api.calls, (std::vector<std::string>{"initialize", "open", "busy_timeout", "prepare", "close", "shutdown"}));
}

// rememberLogin runs two statements in one open session, each after its own wait call; the insert
// is the last one executed.
TEST(SqliteSession, WriterExecsEveryStatement) {
  FakeSqliteApi api;
  SqliteModule m(api, u"C:\\Zuvo");
  Catalog catalog(m, {u"C:\\Zuvo\\", u"npGameData.DLL"});
  EXPECT_EQ(catalog.rememberLogin(u"u", u"p"), OpStatus::kOk);
  EXPECT_EQ(api.calls, (std::vector<std::string>{"initialize", "open", "busy_timeout", "exec", "busy_timeout", "exec",
                                                  "close", "shutdown"}));
  EXPECT_EQ(api.lastSql, "Insert Into Users(U_UserName,U_PassWord) Values('u','p')");
}

// The lock wait handed to SQLite: the whole wait for an operation's first
// statement, what is left of it for the next; none for the operations that
// follow one that gave up, until an operation gets an answer.
TEST(SqliteSession, LockWaitIsOnePerOperationAndOncePerRunOfRefusals) {
  FakeSqliteApi api;
  SqliteModule m(api, u"C:\\Zuvo");
  Catalog catalog(m, {u"C:\\Zuvo\\", u"npGameData.DLL"});
  auto waits = [&](auto&& operation) {
    api.busyTimeouts.clear();
    operation();
    return api.busyTimeouts;
  };
  // A whole wait lies within 200 ms below kBusyWaitMs, which allows for time spent before the
  // first statement.
  auto whole = [](const std::vector<int>& w) { return !w.empty() && w[0] > kBusyWaitMs - 200 && w[0] <= kBusyWaitMs; };

  std::vector<int> w = waits([&] { EXPECT_EQ(catalog.rememberLogin(u"u", u"p"), OpStatus::kOk); });
  ASSERT_EQ(w.size(), 2u);
  EXPECT_TRUE(whole(w));
  EXPECT_LE(w[1], w[0]);

  // A busy prepare makes listAll report kBusy after taking the whole wait. The next two operations
  // then get 0, even the one that succeeds, and the listAll after them gets the whole wait again.
  api.prepareResult = kSqliteBusy;
  w = waits([&] { EXPECT_EQ(catalog.listAll().status, OpStatus::kBusy); });
  EXPECT_TRUE(whole(w));
  api.prepareResult = 0;
  api.execResult = kSqliteBusy;
  w = waits([&] { EXPECT_EQ(catalog.insertWeb(u"g", u"http://g/", u"http://p/"), OpStatus::kBusy); });
  EXPECT_EQ(w, std::vector<int>{0});
  api.execResult = 0;
  w = waits([&] { EXPECT_EQ(catalog.insertWeb(u"g", u"http://g/", u"http://p/"), OpStatus::kOk); });
  EXPECT_EQ(w, std::vector<int>{0});
  w = waits([&] { EXPECT_EQ(catalog.listAll().status, OpStatus::kOk); });
  EXPECT_TRUE(whole(w));
  // Any other failure is no lock: kStatementFailed, as before.
  api.prepareResult = kSqliteError;
  EXPECT_EQ(catalog.listAll().status, OpStatus::kStatementFailed);
}

// Refusal happens before any load, so no path is recorded and no library call is made.
TEST(SqliteSession, RefusedValueNeverLoadsTheLibrary) {
  FakeSqliteApi api;
  SqliteModule m(api, u"C:\\Zuvo");
  Catalog catalog(m, {u"C:\\Zuvo\\", u"npGameData.DLL"});
  const std::u16string withNul(u"a\0b", 3);
  EXPECT_EQ(catalog.findByName(withNul).status, OpStatus::kInvalidValue);
  EXPECT_EQ(catalog.rememberLogin(u"u", withNul), OpStatus::kInvalidValue);
  EXPECT_EQ(catalog.setFavourite(u"g", 5), OpStatus::kInvalidValue);
  EXPECT_EQ(api.paths.size(), 0u);
  EXPECT_TRUE(api.calls.empty());
}

}  // namespace
}  // namespace zuvo::client
