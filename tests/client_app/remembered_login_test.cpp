// Remembered logins on a real catalogue file, with a fake protector that
// scrambles reversibly and refuses blobs it did not make.
#include "client/core/remembered_login.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "tests/client_core/static_sqlite_api.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

namespace fs = std::filesystem;

// Protect writes "FK" followed by each byte XORed with 0x5A, so "ab" becomes "FK" plus 0x3B 0x38.
// Unprotect strips the prefix and XORs again to get the text back. A blob without the "FK" prefix
// gives nullopt, and that is how the tests build protected rows that cannot be read.
class FakeProtector : public ISecretProtector {
 public:
  // When set, Protect fails at once, so a test can check that RememberLogin leaves the table
  // untouched.
  bool failProtect = false;
  std::optional<std::string> Protect(const std::string& plain) override {
    if (failProtect) return std::nullopt;
    std::string out = "FK";
    for (char c : plain) out += static_cast<char>(c ^ 0x5A);
    return out;
  }
  std::optional<std::string> Unprotect(const std::string& blob) override {
    // rfind with start position 0 matches only at the front, which makes this a prefix test.
    if (blob.rfind("FK", 0) != 0) return std::nullopt;
    std::string out;
    for (char c : blob.substr(2)) out += static_cast<char>(c ^ 0x5A);
    return out;
  }
};

class RememberedLoginTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, named from the process id and the test name, and any leftover
  // folder is cleared first. The template tool then builds a fresh catalogue file there, and a
  // non-zero exit status stops the test before it touches the file.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zuvo-remember-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    db_ = folder_ / "npGameData.DLL";
    const std::string command = std::string(ZUVO_TEMPLATE_TOOL) + " '" + db_.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Opens a separate connection for each statement, apart from the Catalog under test, so rows are
  // set up the way another writer would leave them.
  void Exec(const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db_.string().c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(h);
  }
  // Reads every user row in G_ID order, which is insertion order here, so a rewrite can be told
  // apart from an added row.
  std::vector<std::pair<std::string, std::string>> Users() {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3* h = nullptr;
    sqlite3_open(db_.string().c_str(), &h);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "Select U_UserName, U_PassWord From Users Order By G_ID", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
  }
  // Returns the raw file bytes so a test can check that a plaintext password appears nowhere in
  // the file, not only in the live column.
  std::string FileBytes() {
    std::ifstream in(db_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Gives the folder with a trailing "/" and the file name as separate UTF-16 parts. Every call
  // opens a new Catalog on the same file.
  Catalog catalog() { return Catalog(module_, {Utf8ToUtf16(folder_.string() + "/"), u"npGameData.DLL"}); }

  fs::path folder_, db_;
  testing::StaticSqliteApi api_;
  // module_ is declared after api_, so it is built after api_ and can use it.
  SqliteModule module_{api_, u"/unused"};
  FakeProtector protector_;
};

// A new login is stored as one row whose password starts with "{DPAPI}" and holds no plaintext, in
// the column or in the file. Reading it back gives the original password.
TEST_F(RememberedLoginTest, NewRowHoldsOnlyTheProtectedFormAndReadsBack) {
  auto cat = catalog();
  ASSERT_EQ(RememberLogin(cat, protector_, u"player", u"secret"), RememberResult::kStored);
  const auto rows = Users();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].first, "player");
  EXPECT_EQ(rows[0].second.rfind("{DPAPI}", 0), 0u) << rows[0].second;
  EXPECT_EQ(rows[0].second.find("secret"), std::string::npos);
  EXPECT_EQ(FileBytes().find("secret"), std::string::npos);
  const auto found = FindRememberedLogin(cat, protector_, u"player");
  EXPECT_TRUE(found.catalogOk);
  EXPECT_EQ(found.password, u"secret");
}

TEST_F(RememberedLoginTest, RowsReadTable) {
  // Old rows hold the percent-encoded password; a protected row that does not
  // unprotect is skipped; the last readable row wins.
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('old','secret')");
  // Both columns are percent-encoded; the case table expects this row to come back as the Chinese
  // name and password.
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('%E7%8E%A9%E5%AE%B6','%E5%AF%86%E7%A0%81123')");
  // Both "bad" rows carry the "{DPAPI}" prefix, but their blobs lack the fake's "FK" prefix, so
  // Unprotect refuses them and those users yield nullopt.
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('bad','{DPAPI}0011AA')");
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('bad2','{DPAPI}XYZ')");
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('two','first')");
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('two','second')");
  // For "mix" the later row cannot be unprotected, so it is skipped and the earlier plain row is
  // the last readable one.
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('mix','plain')");
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('mix','{DPAPI}00')");
  struct Case {
    std::u16string user;
    std::optional<std::u16string> want;
  };
  // "  old  " checks that the lookup trims the user name; "nobody" has no row at all.
  const Case cases[] = {
      {u"old", u"secret"}, {u"玩家", u"密码123"}, {u"bad", std::nullopt}, {u"bad2", std::nullopt},
      {u"two", u"second"}, {u"mix", u"plain"},    {u"  old  ", u"secret"}, {u"nobody", std::nullopt},
  };
  auto cat = catalog();
  for (const auto& c : cases) EXPECT_EQ(FindRememberedLogin(cat, protector_, c.user).password, c.want);
}

// Saving over an old plain row leaves exactly one row, trims the name and the password, and
// removes "old-plain" from the file bytes.
TEST_F(RememberedLoginTest, TrimmedAndRewrittenInNewForm) {
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('player','old-plain')");
  auto cat = catalog();
  ASSERT_EQ(RememberLogin(cat, protector_, u"  player ", u" new pass  "), RememberResult::kStored);
  const auto rows = Users();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].first, "player");
  EXPECT_EQ(FindRememberedLogin(cat, protector_, u"player").password, u"new pass");
  EXPECT_EQ(FileBytes().find("old-plain"), std::string::npos);
}

// Apostrophes in the name and password must survive the SQL round trip, and two different users
// give two rows.
TEST_F(RememberedLoginTest, ApostropheAndChineseNames) {
  auto cat = catalog();
  ASSERT_EQ(RememberLogin(cat, protector_, u"O'Brien", u"it's"), RememberResult::kStored);
  ASSERT_EQ(RememberLogin(cat, protector_, u"玩家", u"密码123"), RememberResult::kStored);
  EXPECT_EQ(FindRememberedLogin(cat, protector_, u"O'Brien").password, u"it's");
  EXPECT_EQ(FindRememberedLogin(cat, protector_, u"玩家").password, u"密码123");
  EXPECT_EQ(Users().size(), 2u);
}

// With protection failing, the call reports kProtectFailed and the earlier row keeps its old
// value.
TEST_F(RememberedLoginTest, FailedProtectionStoresNothing) {
  Exec("Insert Into Users(U_UserName,U_PassWord) Values('player','kept')");
  protector_.failProtect = true;
  auto cat = catalog();
  EXPECT_EQ(RememberLogin(cat, protector_, u"player", u"secret"), RememberResult::kProtectFailed);
  EXPECT_EQ(Users(), (std::vector<std::pair<std::string, std::string>>{{"player", "kept"}}));
}

// Both calls report a catalogue that cannot be opened through their results instead of creating a
// file.
TEST_F(RememberedLoginTest, MissingCatalogueIsReported) {
  fs::remove(db_);
  fs::create_directories(db_);  // a folder where the file should be: cannot open
  auto cat = catalog();
  EXPECT_FALSE(FindRememberedLogin(cat, protector_, u"player").catalogOk);
  EXPECT_EQ(RememberLogin(cat, protector_, u"player", u"secret"), RememberResult::kCatalogFailed);
}

}  // namespace
}  // namespace zuvo::client
