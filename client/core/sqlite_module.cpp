/*
 * Wraps the SQLite function table in a module that binds and initialises the library, then shuts
 * it down and releases it. Every other wrapper is gated on ready_. SqliteInit must succeed before
 * any wrapper calls through; SqliteShutdown ends the operation. Texts go to SQLite as UTF-8 with
 * their NUL; column texts come back through the lenient converter.
 */
#include "client/core/sqlite_module.h"

#include "client/core/utf8_lenient.h"

namespace zuvo::client {

namespace {
// UTF-8 with its NUL: SQLite reads the text up to there.
std::string ToSqliteText(std::u16string_view text) { return StrToUtf8(text); }
}  // namespace

std::u16string SqliteLibraryFolder(std::u16string_view folder, std::u16string_view programFolder) {
  std::u16string dir(folder.empty() ? programFolder : folder);
  // Empty folder and program folder give "\"; a folder already ending in "\" is kept as is.
  if (dir.empty() || dir.back() != u'\\') dir.push_back(u'\\');
  return dir;
}

SqliteModule::SqliteModule(ISqliteApi& api, std::u16string programFolder)
    : api_(api), programFolder_(std::move(programFolder)) {}

int SqliteModule::SqliteInit(std::u16string_view folder) {
  // An Init without a Shutdown since the last one first shuts that binding down and unloads it, so
  // each operation starts from one fresh load.
  if (ready_ || api_.IsLoaded()) {
    SqliteShutdown();
    // A library the shutdown could not release is not kept across operations.
    if (api_.IsLoaded()) api_.Unload();
    ready_ = false;
  }
  // The path is stored before the load, so lastLibraryPath reports it even when loading fails.
  const std::u16string dir = api_.CanonicalPath(SqliteLibraryFolder(folder, programFolder_));
  lastLibraryPath_ = dir + std::u16string(kSqliteLibraryName);
  if (!api_.Load(lastLibraryPath_)) {
    SqliteShutdown();  // nothing bound: returns 1 without a call
    return 1;
  }
  int rc = kSqliteError;
  try {
    // An exception from Initialize still unloads before it is rethrown, and ready_ stays false.
    rc = api_.Initialize();
  } catch (...) {
    api_.Unload();  // a library without the export is not kept either
    throw;
  }
  if (rc != kSqliteOk) {
    api_.Unload();  // otherwise every failed operation would keep one more reference
    return 1;
  }
  ready_ = true;
  return 0;
}

int SqliteModule::SqliteShutdown() {
  if (!api_.IsLoaded()) {
    ready_ = false;
    return 1;
  }
  int rc = kSqliteError;
  try {
    rc = api_.Shutdown();
  } catch (...) {
    api_.Unload();
    ready_ = false;
    throw;
  }
  // On a failed shutdown, the library stays bound and ready_ is unchanged; the next SqliteInit
  // sees IsLoaded and unloads it.
  if (rc != kSqliteOk) return 1;
  api_.Unload();
  ready_ = false;
  return 0;
}

int SqliteModule::SqliteOpen(std::u16string_view fileName, SqliteHandle& db) {
  // While not ready, each wrapper returns before touching api_.
  if (!ready_) return 1;
  const std::string name = ToSqliteText(fileName);
  return api_.Open(name.c_str(), &db);
}

int SqliteModule::SqliteClose(SqliteHandle db) {
  if (!ready_) return 1;
  return api_.Close(db);
}

int SqliteModule::SqlitePrepare(SqliteHandle db, std::u16string_view sql, int byteCount, SqliteHandle& stmt,
                                const char*& tail) {
  if (!ready_) return 1;
  const std::string text = ToSqliteText(sql);
  // byteCount counts bytes of the converted text, not units of sql: "é" is one unit but two UTF-8
  // bytes.
  if (byteCount == 0) byteCount = static_cast<int>(text.size());
  return api_.PrepareV2(db, text.c_str(), byteCount, &stmt, &tail);
}

int SqliteModule::SqliteExec(SqliteHandle db, std::u16string_view sql) {
  if (!ready_) return 1;
  const std::string text = ToSqliteText(sql);
  return api_.Exec(db, text.c_str());
}

int SqliteModule::SqliteBusyTimeout(SqliteHandle db, int milliseconds) {
  if (!ready_) return 1;
  return api_.BusyTimeout(db, milliseconds);
}

int SqliteModule::SqliteStep(SqliteHandle stmt) {
  if (!ready_) return 1;
  return api_.Step(stmt);
}

int SqliteModule::SqliteFinalize(SqliteHandle stmt) {
  if (!ready_) return 1;
  return api_.Finalize(stmt);
}

std::u16string SqliteModule::SqliteColumnText(SqliteHandle stmt, int column) {
  if (!ready_) return {};
  return Utf8PtrToBytes(api_.ColumnText(stmt, column));
}

int SqliteModule::SqliteColumnInt(SqliteHandle stmt, int column) {
  if (!ready_) return 0;
  return api_.ColumnInt(stmt, column);
}

int SqliteModule::SqliteColumnBytes(SqliteHandle stmt, int column) {
  if (!ready_) return 0;
  return api_.ColumnBytes(stmt, column);
}

std::u16string SqliteModule::SqliteErrMsg(SqliteHandle db) {
  if (!ready_) return {};
  const char* message = api_.ErrMsg(db);
  std::u16string out;
  if (message == nullptr) return out;
  // Each byte becomes one unit of the same value without UTF-8 decoding: bytes 0xC3 0xA9 give two
  // units.
  for (const char* p = message; *p != '\0'; ++p) out.push_back(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace zuvo::client
