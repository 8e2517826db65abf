// Writes the catalogue template "npGameData.DLL" that Setup installs: SQLite 3,
// page size 1024, UTF-8, five pages (sqlite_master, Games, sqlite_sequence,
// Users, Install), sqlite_sequence holding (Games, 1) so the first game gets
// G_ID 2, one Install row with I_Close = 1, no games and no users.
// Each statement commits on its own, as the sqlite3 shell does with the same
// script, so the header's change counter is 5. The file is written under a
// temporary name and renamed, so a failed run leaves no half-made template;
// the same SQLite version gives the same bytes.
//
// usage: make_catalogue_template <output file>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kSchema =
    "PRAGMA page_size=1024;"
    "PRAGMA encoding='UTF-8';"
    "CREATE TABLE Games ([G_ID] integer PRIMARY KEY autoincrement, [G_Name] varchar (50000),[G_Introduce] varchar "
    "(50000),[G_WebUrl] varchar(50000) ,[W_Url] varchar (50000),[G_Type] int default 1,[G_Favorite] int default "
    "1,[W_kf] varchar(50000),[W_gw] varchar(50000),[G_Del] int default 1,[G_DateTime] datetime default "
    "(datetime('now', 'localtime')));"
    "CREATE TABLE Users ([G_ID] integer PRIMARY KEY autoincrement, [U_UserName] varchar (500),[U_PassWord] varchar "
    "(5000),[U_DateTime] datetime default (datetime('now', 'localtime')));"
    "CREATE TABLE Install ([I_Close] int default 1);"
    "INSERT INTO Install VALUES(1);"
    "INSERT INTO sqlite_sequence(name,seq) VALUES('Games',1);";

bool Write(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "make_catalogue_template: cannot create %s: %s\n", path.c_str(),
                 db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return false;
  }
  char* error = nullptr;
  const bool ok = sqlite3_exec(db, kSchema, nullptr, nullptr, &error) == SQLITE_OK;
  if (!ok) std::fprintf(stderr, "make_catalogue_template: %s\n", error ? error : "statement failed");
  sqlite3_free(error);
  return sqlite3_close(db) == SQLITE_OK && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_catalogue_template <output file>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path target = argv[1];
  const fs::path temp = target.string() + ".tmp";
  std::error_code ec;
  fs::remove(temp, ec);
  fs::remove(temp.string() + "-journal", ec);
  if (!Write(temp.string())) {
    fs::remove(temp, ec);
    return 1;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    std::fprintf(stderr, "make_catalogue_template: cannot write %s: %s\n", target.string().c_str(),
                 ec.message().c_str());
    fs::remove(temp, ec);
    return 1;
  }
  return 0;
}
