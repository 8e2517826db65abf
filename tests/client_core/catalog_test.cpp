// The catalogue on the real SQLite, starting from the template the product
// ships (made by make_catalogue_template).
#include "client/core/catalog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <unistd.h>

#include "client/core/percent_codec.h"
#include "tests/client_core/static_sqlite_api.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

namespace fs = std::filesystem;

// Runs the tool named by ZUVO_TEMPLATE_TOOL through the shell, with the path in single quotes. A
// failing exit is recorded, but the path is still returned so the later checks report what is
// wrong.
fs::path MakeTemplate(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path file = folder / "npGameData.DLL";
  const std::string command = std::string(ZUVO_TEMPLATE_TOOL) + " '" + file.string() + "'";
  if (std::system(command.c_str()) != 0) ADD_FAILURE() << "template tool failed";
  return file;
}

// Runs one query on the side, to look at what the catalogue stored.
std::vector<std::string> Query(const fs::path& db, const char* sql) {
  std::vector<std::string> out;
  sqlite3* h = nullptr;
  // Opened read-only so that looking never changes the file under test; if the prepare fails, no
  // rows come back.
  sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        if (c) row += "|";
        const auto* t = sqlite3_column_text(st, c);
        // NULL columns show as "<null>" and columns are joined with "|", so a row of two reads
        // like "1|0".
        row += t ? reinterpret_cast<const char*>(t) : "<null>";
      }
      out.push_back(row);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name give each test its own folder; remove_all first clears what
    // a crashed earlier run left.
    folder_ = fs::temp_directory_path() /
              ("zuvo-catalog-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    db_ = MakeTemplate(folder_);
  }
  void TearDown() override {
    // Each time the library is bound it must be let go again by the end of the test.
    EXPECT_EQ(api_.loads, api_.unloads) << "a library stayed bound";
    fs::remove_all(folder_);
  }

  fs::path folder_;
  fs::path db_;
  testing::StaticSqliteApi api_;
  SqliteModule module_{api_, u"/unused"};
  // A new Catalog is built on every call, sharing module_; the folder is given with a trailing "/"
  // and the file name apart.
  Catalog catalog() { return Catalog(module_, {Utf8ToUtf16(folder_.string() + "/"), u"npGameData.DLL"}); }
};

// The sqlite_master text the shipped template must hold, statement for statement and in this
// order.
const std::vector<std::string> kCreateStatements = {
    "CREATE TABLE Games ([G_ID] integer PRIMARY KEY autoincrement, [G_Name] varchar (50000),[G_Introduce] varchar "
    "(50000),[G_WebUrl] varchar(50000) ,[W_Url] varchar (50000),[G_Type] int default 1,[G_Favorite] int default "
    "1,[W_kf] varchar(50000),[W_gw] varchar(50000),[G_Del] int default 1,[G_DateTime] datetime default "
    "(datetime('now', 'localtime')))",
    "CREATE TABLE sqlite_sequence(name,seq)",
    "CREATE TABLE Users ([G_ID] integer PRIMARY KEY autoincrement, [U_UserName] varchar (500),[U_PassWord] varchar "
    "(5000),[U_DateTime] datetime default (datetime('now', 'localtime')))",
    "CREATE TABLE Install ([I_Close] int default 1)"};

TEST_F(CatalogTest, TemplateHasTheShippedFormat) {
  // 5 pages of 1024 bytes give the 5120 bytes of the file.
  EXPECT_EQ(fs::file_size(db_), 5120u);
  EXPECT_EQ(Query(db_, "PRAGMA page_size"), std::vector<std::string>{"1024"});
  EXPECT_EQ(Query(db_, "PRAGMA page_count"), std::vector<std::string>{"5"});
  EXPECT_EQ(Query(db_, "PRAGMA encoding"), std::vector<std::string>{"UTF-8"});
  EXPECT_EQ(Query(db_, "Select sql From sqlite_master"), kCreateStatements);
  // The sequence is seeded at 1 for Games, which is why the first game stored gets id 2.
  EXPECT_EQ(Query(db_, "Select * From sqlite_sequence"), std::vector<std::string>{"Games|1"});
  EXPECT_EQ(Query(db_, "Select count(*) From Games"), std::vector<std::string>{"0"});
  EXPECT_EQ(Query(db_, "Select count(*) From Users"), std::vector<std::string>{"0"});
  std::ifstream in(db_, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The 16-byte SQLite header includes its closing NUL byte.
  EXPECT_EQ(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));

  const CloseSetting close = catalog().readClose();
  EXPECT_EQ(close.status, OpStatus::kOk);
  EXPECT_EQ(close.iClose, 1);
}

// Running the tool a second time, into a subfolder, must give the very same bytes.
TEST_F(CatalogTest, TemplateIsByteStable) {
  std::ifstream a(db_, std::ios::binary);
  const std::string first((std::istreambuf_iterator<char>(a)), {});
  const fs::path again = MakeTemplate(folder_ / "again");
  std::ifstream b(again, std::ios::binary);
  const std::string second((std::istreambuf_iterator<char>(b)), {});
  EXPECT_EQ(first, second);
}

TEST_F(CatalogTest, FirstGameGetsIdTwoAndTheDefaults) {
  ASSERT_EQ(catalog().insertFlashLocal(u"\u65B9\u5757", u"\u952E\u76D8", u"http://p/1.html"), OpStatus::kOk);
  const auto found = catalog().findByName(u"\u65B9\u5757");
  ASSERT_EQ(found.status, OpStatus::kOk);
  ASSERT_EQ(found.rows.size(), 1u);
  const GameRow& g = found.rows[0];
  EXPECT_EQ(g.gId, 2);
  // Names are stored as percent-encoded UTF-8, e.g. U+65B9 as %E6%96%B9; Name() decodes the stored
  // form.
  EXPECT_EQ(g.gName, u"%E6%96%B9%E5%9D%97");
  EXPECT_EQ(g.Name(), u"\u65B9\u5757");
  EXPECT_EQ(g.Introduce(), u"\u952E\u76D8");
  EXPECT_EQ(g.WebUrl(), u"http://p/1.html");
  EXPECT_EQ(g.wUrl, u"");  // NULL reads as the empty text
  EXPECT_EQ(g.gType, kGameTypeFlash);
  EXPECT_EQ(g.gFavorite, 1);
  EXPECT_EQ(g.gDel, 1);
  EXPECT_EQ(g.gDateTime.size(), 19u) << "yyyy-mm-dd hh:mm:ss";
  // The columns that insertFlashLocal doesn't set stay NULL in the file.
  EXPECT_EQ(Query(db_, "Select W_kf is null, W_gw is null From Games"), std::vector<std::string>{"1|1"});
}

TEST_F(CatalogTest, ApostropheNamesAreStoredFoundUpdatedAndRemoved) {
  const std::u16string name = u"O'Brien's \u8D5B\u8F66";
  ASSERT_EQ(catalog().insertWeb(name, u"http://g/?q='x'", u"http://p/o'b.html"), OpStatus::kOk);
  auto found = catalog().findByName(name);
  ASSERT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.rows[0].Name(), name);
  EXPECT_EQ(found.rows[0].wUrl, u"http://g/?q='x'");  // stored form, handed on as it is
  EXPECT_EQ(found.rows[0].gType, kGameTypeWeb);
  // A favourite value of 2 puts the rows of that name in the favourites list.
  ASSERT_EQ(catalog().setFavourite(name, 2), OpStatus::kOk);
  ASSERT_EQ(catalog().listFavourites().rows.size(), 1u);
  ASSERT_EQ(catalog().markDeleted(name), OpStatus::kOk);
  EXPECT_TRUE(catalog().listAll().rows.empty());
  // markDeleted only marks the row, so the count stays at 1.
  EXPECT_EQ(Query(db_, "Select count(*) From Games"), std::vector<std::string>{"1"}) << "rows are never deleted";
}

// The statement text is stored as a name and deletes nothing: the "keep" row is still listed.
TEST_F(CatalogTest, AnInjectionAttemptIsJustAName) {
  const std::u16string name = u"x'); Delete From Games; --";
  ASSERT_EQ(catalog().insertFlashLocal(u"keep", u"", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().insertFlashLocal(name, u"", u""), OpStatus::kOk);
  EXPECT_EQ(catalog().findByName(name).rows.size(), 1u);
  EXPECT_EQ(catalog().listAll().rows.size(), 2u);
}

// A NUL inside any value is refused with kInvalidValue before the library is ever loaded, as the
// zero load count shows.
TEST_F(CatalogTest, NulInAValueIsRefusedAndStoresNothing) {
  const std::u16string name(u"ab\0cd", 5);
  EXPECT_EQ(catalog().insertFlashLocal(name, u"", u""), OpStatus::kInvalidValue);
  EXPECT_EQ(catalog().insertWeb(u"ab", name, u""), OpStatus::kInvalidValue);
  EXPECT_EQ(Query(db_, "Select count(*) From Games"), std::vector<std::string>{"0"});
  EXPECT_EQ(api_.loads, 0);
}

// listAll leaves out marked rows, but listFavourites still lists them, with gDel 0; only setting
// the favourite back to 1 takes a row out of favourites.
TEST_F(CatalogTest, MarkDeletedFavouriteStaysInFavourites) {
  ASSERT_EQ(catalog().insertFlashLocal(u"a", u"", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().insertFlashLocal(u"b", u"", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().setFavourite(u"a", 2), OpStatus::kOk);
  ASSERT_EQ(catalog().markDeleted(u"a"), OpStatus::kOk);
  const auto all = catalog().listAll();
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_EQ(all.rows[0].Name(), u"b");
  const auto favourites = catalog().listFavourites();
  ASSERT_EQ(favourites.rows.size(), 1u);
  EXPECT_EQ(favourites.rows[0].Name(), u"a");
  EXPECT_EQ(favourites.rows[0].gDel, 0);
  ASSERT_EQ(catalog().setFavourite(u"a", 1), OpStatus::kOk);
  EXPECT_TRUE(catalog().listFavourites().rows.empty());
}

TEST_F(CatalogTest, EveryGameListsRemovedGamesToo) {
  // Names taken by removed games still own their files.
  ASSERT_EQ(catalog().insertFlashLocal(u"Gamma", u"", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().insertWeb(u"\u4E2D", u"http://g/", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().markDeleted(u"Gamma"), OpStatus::kOk);
  const auto every = catalog().listEveryGame();
  ASSERT_TRUE(every.ok());
  std::vector<std::u16string> names;
  for (const auto& row : every.rows) names.push_back(row.Name());
  // Sorted because the test doesn't rely on the order listEveryGame returns.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Gamma", u"\u4E2D"}));
}

// Two rows share one name; both are found in the order they were stored, and setFavourite marks
// both.
TEST_F(CatalogTest, SameNameRowsAreAllFoundAndAllUpdated) {
  ASSERT_EQ(catalog().insertFlashLocal(u"\u62FC\u56FE", u"one", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().insertFlashOnline(u"\u62FC\u56FE", u"http://m/p.swf", u"two", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().insertFlashLocal(u"other", u"", u""), OpStatus::kOk);
  const auto found = catalog().findByName(u"\u62FC\u56FE");
  ASSERT_EQ(found.rows.size(), 2u);
  EXPECT_EQ(found.rows[0].Introduce(), u"one");
  EXPECT_EQ(found.rows[1].Introduce(), u"two");
  EXPECT_EQ(found.rows[1].wUrl, u"http://m/p.swf");
  ASSERT_EQ(catalog().setFavourite(u"\u62FC\u56FE", 2), OpStatus::kOk);
  EXPECT_EQ(catalog().listFavourites().rows.size(), 2u);
}

// listAll lists the newest G_DateTime first. Both inserts may fall in the same second, so "old" is
// backdated through a connection of its own. Its Where clause matches because plain ASCII letters
// are the same in percent-encoded form.
TEST_F(CatalogTest, NewestFirst) {
  ASSERT_EQ(catalog().insertFlashLocal(u"old", u"", u""), OpStatus::kOk);
  ASSERT_EQ(catalog().insertFlashLocal(u"new", u"", u""), OpStatus::kOk);
  sqlite3* h = nullptr;
  sqlite3_open(db_.string().c_str(), &h);
  sqlite3_exec(h, "Update Games Set G_DateTime = '2020-01-01 00:00:00' Where G_Name = 'old'", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  const auto all = catalog().listAll();
  ASSERT_EQ(all.rows.size(), 2u);
  EXPECT_EQ(all.rows[0].Name(), u"new");
  EXPECT_EQ(all.rows[1].Name(), u"old");
}

TEST_F(CatalogTest, CloseSettingRoundTrip) {
  ASSERT_EQ(catalog().writeClose(0), OpStatus::kOk);
  EXPECT_EQ(catalog().readClose().iClose, 0);
  ASSERT_EQ(catalog().writeClose(1), OpStatus::kOk);
  EXPECT_EQ(catalog().readClose().iClose, 1);
}

// Storing a login again replaces that user's rows, leaving one; another user's row is left alone,
// and the apostrophe and the Chinese text come back unchanged.
TEST_F(CatalogTest, RememberLoginReplacesTheUsersRows) {
  const std::u16string user = u"\u73A9\u5BB6 o'k";
  ASSERT_EQ(catalog().rememberLogin(user, u"old"), OpStatus::kOk);
  ASSERT_EQ(catalog().rememberLogin(u"other", u"x"), OpStatus::kOk);
  ASSERT_EQ(catalog().rememberLogin(user, u"\u5BC6\u7801'123"), OpStatus::kOk);
  const auto rows = catalog().findUser(user);
  ASSERT_EQ(rows.status, OpStatus::kOk);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0].UserName(), user);
  EXPECT_EQ(rows.rows[0].PassWord(), u"\u5BC6\u7801'123");
  EXPECT_EQ(catalog().findUser(u"other").rows.size(), 1u);
}

// An empty introduction is stored as empty text, while the unset W_Url is NULL; the query shows
// "0|1", and both read back as empty strings.
TEST_F(CatalogTest, NullAndEmptyColumnsReadAsEmpty) {
  ASSERT_EQ(catalog().insertFlashLocal(u"n", u"", u""), OpStatus::kOk);
  const auto rows = catalog().findByName(u"n");
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0].gIntroduce, u"");  // empty text
  EXPECT_EQ(rows.rows[0].wUrl, u"");        // NULL
  EXPECT_EQ(Query(db_, "Select G_Introduce is null, W_Url is null From Games"), std::vector<std::string>{"0|1"});
}

// With the file gone, reads report a failure with no rows, and a write fails too.
TEST_F(CatalogTest, MissingDatabaseFileFindsNothing) {
  fs::remove(db_);
  const auto all = catalog().listAll();
  EXPECT_NE(all.status, OpStatus::kOk);
  EXPECT_TRUE(all.rows.empty());
  EXPECT_NE(catalog().insertFlashLocal(u"a", u"", u""), OpStatus::kOk);
}

// Another connection holds the catalogue in a transaction of its own
// (BEGIN EXCLUSIVE) for holdMs, then lets it go.
class LockHolder {
 public:
  // The exclusive transaction locks the file for every other connection; locked_ reports whether
  // BEGIN succeeded.
  LockHolder(const fs::path& db, int holdMs) {
    sqlite3_open(db.string().c_str(), &h_);
    locked_ = sqlite3_exec(h_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The thread uses this object's handle, so the destructor must join it before the handle is
    // closed.
    release_ = std::thread([this, holdMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    });
  }
  ~LockHolder() {
    // Joining first makes the ROLLBACK run on a still-open connection; destruction also waits out
    // the whole hold.
    release_.join();
    sqlite3_close(h_);
  }
  bool locked() const { return locked_; }

 private:
  sqlite3* h_ = nullptr;
  bool locked_ = false;
  std::thread release_;
};

long long MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds of 600 ms end inside the wait, so the operation succeeds; the lower bound of 400 ms shows
// that it really waited. Holds of 4000 ms outlast it, so kBusy must come after 900 to 3000 ms.
TEST_F(CatalogTest, ALockedCatalogueIsWaitedForABoundedTime) {
  ASSERT_EQ(catalog().insertWeb(u"Mine1", u"http://g/1", u"http://p/1"), OpStatus::kOk);
  enum class Op { kRead, kWriteTwoStatements };
  struct Case {
    const char* what;
    int holdMs;
    Op op;
    OpStatus want;
    long long minMs, maxMs;
  };
  // Past the wait, a writer of two statements waits once for both, not once each.
  const Case cases[] = {
      {"read, released within the wait", 600, Op::kRead, OpStatus::kOk, 400, 2500},
      {"write, released within the wait", 600, Op::kWriteTwoStatements, OpStatus::kOk, 400, 2500},
      {"read, held past the wait", 4000, Op::kRead, OpStatus::kBusy, 900, 3000},
      {"write, held past the wait", 4000, Op::kWriteTwoStatements, OpStatus::kBusy, 900, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh module and catalogue, so that giving up in one case doesn't make the
    // next fail at once, below its minimum time.
    SqliteModule module(api_, u"/unused");
    Catalog cat(module, {Utf8ToUtf16(folder_.string() + "/"), u"npGameData.DLL"});
    // The case text becomes the user name, so each write case stores a user of its own.
    const std::u16string user = Utf8ToUtf16(c.what);
    LockHolder holder(db_, c.holdMs);
    ASSERT_TRUE(holder.locked());
    const auto start = std::chrono::steady_clock::now();
    OpStatus status;
    std::size_t rows = 0;
    if (c.op == Op::kRead) {
      const auto all = cat.listAll();
      status = all.status;
      rows = all.rows.size();
    } else {
      status = cat.rememberLogin(user, u"pw");
    }
    const long long elapsed = MsSince(start);
    // Compared as text so that a failure prints the status names.
    EXPECT_EQ(ToString(status), std::string(ToString(c.want)));
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
    // A read that gives up returns no rows; one that succeeds sees the single row stored at the
    // start.
    if (c.op == Op::kRead) EXPECT_EQ(rows, c.want == OpStatus::kOk ? 1u : 0u);
    if (c.op == Op::kWriteTwoStatements && c.want == OpStatus::kOk) {
      // User names are stored percent-encoded, so the query matches the encoded form.
      const std::string sql =
          "Select count(*) From Users Where U_UserName='" + Utf16ToUtf8(UtfToGb::UrlEncode(user)) + "'";
      EXPECT_EQ(Query(db_, sql.c_str()), std::vector<std::string>{"1"});
    }
  }
}

// After one kBusy, the next operations fail at once, under 500 ms, instead of waiting again. Once
// an operation is answered, waiting is armed again, and a 600 ms hold is waited through.
TEST_F(CatalogTest, AfterGivingUpOnALockTheNextOperationsDoNotWaitAgainUntilOneIsAnswered) {
  ASSERT_EQ(catalog().insertWeb(u"Mine1", u"http://g/1", u"http://p/1"), OpStatus::kOk);
  {
    // Leaving this scope joins the release thread, so the lock is gone before the listAll below.
    LockHolder holder(db_, 3500);
    ASSERT_TRUE(holder.locked());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(catalog().listAll().status, OpStatus::kBusy);
    EXPECT_GE(MsSince(start), 900);
    // The look-up and the record that follow on the window's thread fail at once.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(catalog().findByName(u"Mine1").status, OpStatus::kBusy);
    EXPECT_EQ(catalog().insertWeb(u"K1", u"http://g/k", u"http://p/k"), OpStatus::kBusy);
    EXPECT_LT(MsSince(start), 500);
  }
  // Released: answered at once, and the next lock is waited for again.
  const auto all = catalog().listAll();
  EXPECT_EQ(all.status, OpStatus::kOk);
  EXPECT_EQ(all.rows.size(), 1u);
  LockHolder shortHold(db_, 600);
  ASSERT_TRUE(shortHold.locked());
  EXPECT_EQ(catalog().insertWeb(u"K1", u"http://g/k", u"http://p/k"), OpStatus::kOk);
}

TEST_F(CatalogTest, AnUnreadableCatalogueFailsEveryOperationAndIsLeftAsItWas) {
  std::string garbage;
  // 3000 bytes repeating the 17-byte pattern, which is not a valid database header.
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>("not a database \x01\xff"[i % 17]);
  // Two cases: an empty file and a file of junk.
  const std::string contents[] = {std::string(), garbage};
  for (const std::string& before : contents) {
    SCOPED_TRACE(before.size());
    { std::ofstream(db_, std::ios::binary | std::ios::trunc) << before; }
    Catalog cat = catalog();
    const auto all = cat.listAll();
    EXPECT_NE(all.status, OpStatus::kOk);
    EXPECT_TRUE(all.rows.empty());
    EXPECT_NE(cat.findByName(u"Mine1").status, OpStatus::kOk);
    EXPECT_NE(cat.insertFlashLocal(u"K1", u"i", u"http://p/k"), OpStatus::kOk);
    EXPECT_NE(cat.insertWeb(u"W1", u"http://g/w", u"http://p/w"), OpStatus::kOk);
    EXPECT_NE(cat.setFavourite(u"Mine1", 2), OpStatus::kOk);
    EXPECT_NE(cat.rememberLogin(u"u", u"p"), OpStatus::kOk);
    EXPECT_NE(cat.writeClose(1), OpStatus::kOk);
    // Byte-for-byte equality shows that no operation wrote to the file, and no journal may be left
    // beside it.
    EXPECT_TRUE(Bytes(db_) == before) << "the user's file was changed";
    EXPECT_FALSE(fs::exists(folder_ / "npGameData.DLL-journal"));
  }
}

}  // namespace
}  // namespace zuvo::client
