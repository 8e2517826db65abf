#pragma once
// mSqlite: the client's SQLite layer bound to "sqlite3.dll" in the program
// folder. One process-wide module (UI thread only). Every catalogue operation
// runs SqliteInit, SqliteOpen, its statements, SqliteClose, SqliteShutdown;
// client/core/sqlite_session.h and catalog.h do that in one call.
#include <string>
#include <string_view>

#include "client/core/catalog.h"
#include "client/core/sqlite_module.h"
#include "client/win32/services/sqlite_dynamic_api.h"

namespace zuvo::client::mSqlite {

// The process-wide module and its provider (created on first use, program
// folder from the running executable).
SqliteModule& Module();
DynamicSqliteApi& Provider();

[[nodiscard]] int SqliteInit(std::u16string_view folder = {});
int SqliteShutdown();
int SqliteOpen(std::u16string_view fileName, SqliteHandle& db);
int SqliteClose(SqliteHandle db);
int SqlitePrepare(SqliteHandle db, std::u16string_view sql, int byteCount, SqliteHandle& stmt, const char*& tail);
int SqliteExec(SqliteHandle db, std::u16string_view sql);
int SqliteStep(SqliteHandle stmt);
int SqliteFinalize(SqliteHandle stmt);
std::u16string SqliteColumnText(SqliteHandle stmt, int column);
int SqliteColumnInt(SqliteHandle stmt, int column);
int SqliteColumnBytes(SqliteHandle stmt, int column);
std::u16string SqliteErrMsg(SqliteHandle db);

// Text conversions.
std::string StrToUtf8(std::u16string_view text);
std::u16string Utf8PtrToBytes(const char* text);
std::u16string Utf8BytesToStr(std::string_view bytes);
std::u16string StrFromAnsiPtr(const char* text);
std::u16string CanonicalPath(std::u16string_view folder);

}  // namespace zuvo::client::mSqlite

namespace zuvo::client {

// The catalogue of the running client: gSettings' program folder and data file
// through the process-wide SQLite module.
Catalog AppCatalog();

}  // namespace zuvo::client
