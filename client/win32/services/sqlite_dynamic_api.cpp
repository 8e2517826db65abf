/*
 * Forwards each SQLite call by name to the library bound through a cCDECL caller, passing handles
 * as 32-bit arguments and turning pointer results back from the 32-bit return value. Load replaces
 * any earlier caller, and Unload or destruction unloads the library. Every forwarding call goes
 * through Caller, which throws while no caller exists.
 */
#include "client/win32/services/sqlite_dynamic_api.h"

#include <shlwapi.h>

#include "zuvo/app_error.h"

namespace zuvo::client {

namespace {
std::int32_t Arg(SqliteHandle h) { return static_cast<std::int32_t>(h); }
const char* AsText(std::int32_t address) { return reinterpret_cast<const char*>(static_cast<std::intptr_t>(address)); }
}  // namespace

DynamicSqliteApi::~DynamicSqliteApi() {
  if (gSqlite_) gSqlite_->DllUnload();
}

std::u16string DynamicSqliteApi::CanonicalPath(const std::u16string& folder) {
  // Paths of MAX_PATH characters or more, and paths PathCanonicalizeW rejects, come back
  // unchanged; otherwise dot segments are resolved, e.g. "C:\a\.\b\..\c" becomes "C:\a\c".
  if (folder.size() >= MAX_PATH) return folder;
  const std::wstring in(folder.begin(), folder.end());
  wchar_t out[MAX_PATH] = {};
  if (!::PathCanonicalizeW(out, in.c_str())) return folder;
  return std::u16string(reinterpret_cast<const char16_t*>(out));  // cut at the first NUL
}

bool DynamicSqliteApi::Load(const std::u16string& libraryPath) {
  // An earlier library is unloaded before the new caller is made, so at most one binding is held
  // at a time.
  if (gSqlite_) gSqlite_->DllUnload();
  gSqlite_ = std::make_unique<cCDECL>(resolver_);
  if (gSqlite_->DllLoad(libraryPath)) return true;
  // A failed load leaves no caller, so IsLoaded is false and forwarding calls throw.
  gSqlite_.reset();
  return false;
}

bool DynamicSqliteApi::Unload() {
  if (!gSqlite_) return false;
  // The caller is dropped even when freeing fails; the result reports only whether the library was
  // freed.
  const bool freed = gSqlite_->DllUnload();
  gSqlite_.reset();
  return freed;
}

cCDECL& DynamicSqliteApi::Caller() {
  // With no caller the library is "not loaded" for the caller's own check.
  if (!gSqlite_) throw AppException(kAppErrorBase + 0, "cCDECL", "DLL not loaded");
  return *gSqlite_;
}

int DynamicSqliteApi::Initialize() { return Caller().CallFunc("sqlite3_initialize"); }
int DynamicSqliteApi::Shutdown() { return Caller().CallFunc("sqlite3_shutdown"); }

int DynamicSqliteApi::Open(const char* fileName, SqliteHandle* db) {
  return Caller().CallFunc("sqlite3_open", AsArgument(fileName), AsArgument(db));
}

int DynamicSqliteApi::Close(SqliteHandle db) { return Caller().CallFunc("sqlite3_close", Arg(db)); }

int DynamicSqliteApi::PrepareV2(SqliteHandle db, const char* sql, int byteCount, SqliteHandle* stmt,
                                const char** tail) {
  return Caller().CallFunc("sqlite3_prepare_v2", Arg(db), AsArgument(sql), byteCount, AsArgument(stmt),
                           AsArgument(tail));
}

int DynamicSqliteApi::Exec(SqliteHandle db, const char* sql) {
  // The three zeros fill the callback, its argument and the error-message pointer, so no callback
  // runs and no message string is allocated.
  return Caller().CallFunc("sqlite3_exec", Arg(db), AsArgument(sql), 0, 0, 0);
}

int DynamicSqliteApi::BusyTimeout(SqliteHandle db, int milliseconds) {
  return Caller().CallFunc("sqlite3_busy_timeout", Arg(db), milliseconds);
}

int DynamicSqliteApi::Step(SqliteHandle stmt) { return Caller().CallFunc("sqlite3_step", Arg(stmt)); }
int DynamicSqliteApi::Finalize(SqliteHandle stmt) { return Caller().CallFunc("sqlite3_finalize", Arg(stmt)); }

const char* DynamicSqliteApi::ColumnText(SqliteHandle stmt, int column) {
  return AsText(Caller().CallFunc("sqlite3_column_text", Arg(stmt), column));
}

int DynamicSqliteApi::ColumnBytes(SqliteHandle stmt, int column) {
  return Caller().CallFunc("sqlite3_column_bytes", Arg(stmt), column);
}

int DynamicSqliteApi::ColumnInt(SqliteHandle stmt, int column) {
  return Caller().CallFunc("sqlite3_column_int", Arg(stmt), column);
}

const char* DynamicSqliteApi::ErrMsg(SqliteHandle db) { return AsText(Caller().CallFunc("sqlite3_errmsg", Arg(db))); }

}  // namespace zuvo::client
