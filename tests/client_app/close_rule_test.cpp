// The close rule over real catalogue files: the Install rows decide, the last
// row wins, and a catalogue that cannot be read quits.
#include "client/core/close_rule.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/client_core/static_sqlite_api.h"
#include "zuvo/utf.h"

using namespace zuvo;
using namespace zuvo::client;
namespace fs = std::filesystem;

namespace {
// Writes a SQLite file with one Install table whose I_Close column defaults to 1, then inserts one
// row per value in the given order. An empty list leaves the table with no rows.
void MakeCatalogue(const fs::path& db, const std::vector<int>& rows) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE Install ([I_Close] int default 1)", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int v : rows) {
    const std::string sql = "Insert Into Install(I_Close) Values(" + std::to_string(v) + ")";
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(h);
}
}  // namespace

TEST(CloseRule, InstallRowsOfARealCatalogue) {
  struct Case { std::vector<int> rows; CloseAction want; };
  // An empty table quits. With two rows, only the one inserted last decides: 0 then 1 hides to the
  // tray, and 1 then 0 quits.
  const Case cases[] = {{{1}, CloseAction::HideToTray}, {{0}, CloseAction::Quit}, {{}, CloseAction::Quit},
                        {{0, 1}, CloseAction::HideToTray}, {{1, 0}, CloseAction::Quit}};
  int n = 0;
  for (const auto& c : cases) {
    // The process id and the counter keep each case's folder apart from other runs and from the
    // case before it.
    const fs::path folder = fs::temp_directory_path() / ("zuvo-close-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    MakeCatalogue(folder / "npGameData.DLL", c.rows);
    zuvo::client::testing::StaticSqliteApi api;
    SqliteModule module(api, u"/unused");
    // The catalogue is given its folder, with a trailing slash, and the file name as separate
    // values.
    Catalog catalog(module, {Utf8ToUtf16(folder.string() + "/"), u"npGameData.DLL"});
    EXPECT_EQ(DecideClose(catalog.readClose()), c.want) << c.rows.size();
    fs::remove_all(folder);
  }
}

TEST(CloseRule, UnreadableCatalogueQuits) {
  const fs::path folder = fs::temp_directory_path() / ("zuvo-close-bad-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A plain text file in place of the database, and a folder that does not exist, must both end in
  // Quit.
  std::ofstream(folder / "npGameData.DLL") << "not a database at all, just text that is long enough";
  zuvo::client::testing::StaticSqliteApi api;
  SqliteModule module(api, u"/unused");
  Catalog bad(module, {Utf8ToUtf16(folder.string() + "/"), u"npGameData.DLL"});
  EXPECT_EQ(DecideClose(bad.readClose()), CloseAction::Quit);
  Catalog missing(module, {Utf8ToUtf16(folder.string() + "/nowhere/"), u"npGameData.DLL"});
  EXPECT_EQ(DecideClose(missing.readClose()), CloseAction::Quit);
  fs::remove_all(folder);
}
