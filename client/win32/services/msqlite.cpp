/*
 * Gives the catalogue one SQLite module, loaded through a dynamic provider and set up with the
 * program folder on first use. Each mSqlite function forwards to that shared module or provider.
 * AppCatalog opens a new Catalog over the module for each call.
 */
#include "client/win32/services/msqlite.h"

#include "client/core/settings.h"
#include "client/core/utf8_lenient.h"
#include "client/win32/services/process_settings.h"

namespace zuvo::client::mSqlite {

DynamicSqliteApi& Provider() {
  static DynamicSqliteApi provider;
  return provider;
}

SqliteModule& Module() {
  // Built the first time any of the functions below is called; after that, every call shares this
  // one instance.
  static SqliteModule module(Provider(), ProgramFolder());
  return module;
}

int SqliteInit(std::u16string_view folder) { return Module().SqliteInit(folder); }
int SqliteShutdown() { return Module().SqliteShutdown(); }
int SqliteOpen(std::u16string_view fileName, SqliteHandle& db) { return Module().SqliteOpen(fileName, db); }
int SqliteClose(SqliteHandle db) { return Module().SqliteClose(db); }
int SqlitePrepare(SqliteHandle db, std::u16string_view sql, int byteCount, SqliteHandle& stmt, const char*& tail) {
  return Module().SqlitePrepare(db, sql, byteCount, stmt, tail);
}
int SqliteExec(SqliteHandle db, std::u16string_view sql) { return Module().SqliteExec(db, sql); }
int SqliteStep(SqliteHandle stmt) { return Module().SqliteStep(stmt); }
int SqliteFinalize(SqliteHandle stmt) { return Module().SqliteFinalize(stmt); }
std::u16string SqliteColumnText(SqliteHandle stmt, int column) { return Module().SqliteColumnText(stmt, column); }
int SqliteColumnInt(SqliteHandle stmt, int column) { return Module().SqliteColumnInt(stmt, column); }
int SqliteColumnBytes(SqliteHandle stmt, int column) { return Module().SqliteColumnBytes(stmt, column); }
std::u16string SqliteErrMsg(SqliteHandle db) { return Module().SqliteErrMsg(db); }

std::string StrToUtf8(std::u16string_view text) { return zuvo::client::StrToUtf8(text); }
std::u16string Utf8PtrToBytes(const char* text) { return zuvo::client::Utf8PtrToBytes(text); }
std::u16string Utf8BytesToStr(std::string_view bytes) { return zuvo::client::Utf8BytesToStr(bytes); }

// Each byte is widened to a single UTF-16 code unit. The unsigned char cast keeps, for example,
// byte 0xE9 as U+00E9 instead of letting it sign-extend to 0xFFE9.
std::u16string StrFromAnsiPtr(const char* text) {
  std::u16string out;
  if (text == nullptr) return out;
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<unsigned char>(*p));
  return out;
}

std::u16string CanonicalPath(std::u16string_view folder) { return Provider().CanonicalPath(std::u16string(folder)); }

}  // namespace zuvo::client::mSqlite

namespace zuvo::client {

// The database is located by the program folder and data file from the global settings.
Catalog AppCatalog() { return Catalog(mSqlite::Module(), CatalogLocation{gSettings.appDir, gSettings.dataFile}); }

}  // namespace zuvo::client
