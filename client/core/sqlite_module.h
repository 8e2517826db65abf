#pragma once
// The SQLite layer's module state and wrappers (the logic of mSqlite), written
// against ISqliteApi. The library is bound and initialised at the start of each
// catalogue operation and shut down and released at its end. While it is not
// ready every wrapper returns 1 (codes), 0 (numbers) or "" (texts) and calls
// nothing.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/sqlite_api.h"

namespace zuvo::client {

inline constexpr std::u16string_view kSqliteLibraryName = u"sqlite3.dll";

// The folder to load the library from: folder, or programFolder when folder is
// empty, with exactly one "\" at its end.
std::u16string SqliteLibraryFolder(std::u16string_view folder, std::u16string_view programFolder);

class SqliteModule {
 public:
  SqliteModule(ISqliteApi& api, std::u16string programFolder);
  SqliteModule(const SqliteModule&) = delete;
  SqliteModule& operator=(const SqliteModule&) = delete;

  // 0 ok, 1 failure (library not loadable, or sqlite3_initialize failed: then
  // the library is released again at once).
  [[nodiscard]] int SqliteInit(std::u16string_view folder);
  // 0 ok, 1 failure. With no library bound it returns 1 and calls nothing.
  int SqliteShutdown();

  int SqliteOpen(std::u16string_view fileName, SqliteHandle& db);
  int SqliteClose(SqliteHandle db);
  // byteCount 0 = the whole converted text.
  int SqlitePrepare(SqliteHandle db, std::u16string_view sql, int byteCount, SqliteHandle& stmt, const char*& tail);
  int SqliteExec(SqliteHandle db, std::u16string_view sql);
  int SqliteBusyTimeout(SqliteHandle db, int milliseconds);
  int SqliteStep(SqliteHandle stmt);
  int SqliteFinalize(SqliteHandle stmt);
  std::u16string SqliteColumnText(SqliteHandle stmt, int column);
  int SqliteColumnInt(SqliteHandle stmt, int column);
  int SqliteColumnBytes(SqliteHandle stmt, int column);
  // The message bytes taken as single-byte characters.
  std::u16string SqliteErrMsg(SqliteHandle db);

  bool ready() const { return ready_; }
  // The full path handed to the library loader by the last SqliteInit.
  const std::u16string& lastLibraryPath() const { return lastLibraryPath_; }

  // Kept for the catalogue session: when the last operation gave up waiting
  // for another connection's lock (none once an operation got an answer).
  std::optional<std::chrono::steady_clock::time_point> lastBusyEnd;

 private:
  ISqliteApi& api_;
  std::u16string programFolder_;
  bool ready_ = false;  // gSqliteReady
  std::u16string lastLibraryPath_;
};

}  // namespace zuvo::client
