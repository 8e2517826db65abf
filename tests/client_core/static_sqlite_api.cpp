/*
 * Implements ISqliteApi over the statically linked SQLite for native tests. Load and Unload only
 * record paths, count calls and flip loaded_, while every other method forwards straight to the
 * matching sqlite3 function without checking loaded_. Handles travel as SqliteHandle integers and
 * are cast back to sqlite3 or sqlite3_stmt pointers by two helpers.
 */
#include "tests/client_core/static_sqlite_api.h"

#include <sqlite3.h>

namespace zuvo::client::testing {

namespace {
// These casts are meant only for values that Open and PrepareV2 made from real pointers.
sqlite3* Db(SqliteHandle h) { return reinterpret_cast<sqlite3*>(h); }
sqlite3_stmt* Stmt(SqliteHandle h) { return reinterpret_cast<sqlite3_stmt*>(h); }
}  // namespace

bool StaticSqliteApi::Load(const std::u16string& libraryPath) {
  loadedPaths.push_back(libraryPath);
  if (failLoad) return false;
  ++loads;
  loaded_ = true;
  return true;
}

bool StaticSqliteApi::Unload() {
  if (!loaded_) return false;
  ++unloads;
  loaded_ = false;
  return true;
}

int StaticSqliteApi::Initialize() { return sqlite3_initialize(); }
int StaticSqliteApi::Shutdown() { return sqlite3_shutdown(); }

// The handle is written out whatever rc is, so a caller that always closes after Open gets
// whatever SQLite returned.
int StaticSqliteApi::Open(const char* fileName, SqliteHandle* db) {
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open(fileName, &handle);
  *db = reinterpret_cast<SqliteHandle>(handle);
  return rc;
}

int StaticSqliteApi::Close(SqliteHandle db) { return sqlite3_close(Db(db)); }

int StaticSqliteApi::PrepareV2(SqliteHandle db, const char* sql, int byteCount, SqliteHandle* stmt,
                               const char** tail) {
  sqlite3_stmt* handle = nullptr;
  const int rc = sqlite3_prepare_v2(Db(db), sql, byteCount, &handle, tail);
  *stmt = reinterpret_cast<SqliteHandle>(handle);
  return rc;
}

// No callback is passed, so any rows the statement yields are dropped; the error text has to be
// read afterwards through ErrMsg.
int StaticSqliteApi::Exec(SqliteHandle db, const char* sql) { return sqlite3_exec(Db(db), sql, nullptr, nullptr, nullptr); }
int StaticSqliteApi::BusyTimeout(SqliteHandle db, int milliseconds) {
  return sqlite3_busy_timeout(Db(db), milliseconds);
}
int StaticSqliteApi::Step(SqliteHandle stmt) { return sqlite3_step(Stmt(stmt)); }
int StaticSqliteApi::Finalize(SqliteHandle stmt) { return sqlite3_finalize(Stmt(stmt)); }

// sqlite3_column_text returns unsigned bytes, and the cast exposes them as chars holding UTF-8.
const char* StaticSqliteApi::ColumnText(SqliteHandle stmt, int column) {
  return reinterpret_cast<const char*>(sqlite3_column_text(Stmt(stmt), column));
}

int StaticSqliteApi::ColumnBytes(SqliteHandle stmt, int column) { return sqlite3_column_bytes(Stmt(stmt), column); }
int StaticSqliteApi::ColumnInt(SqliteHandle stmt, int column) { return sqlite3_column_int(Stmt(stmt), column); }
const char* StaticSqliteApi::ErrMsg(SqliteHandle db) { return sqlite3_errmsg(Db(db)); }

}  // namespace zuvo::client::testing
