#pragma once
// The SQLite entry points the client uses, as a function table. Two providers:
// the run-time binding of "sqlite3.dll" (client/win32) and a statically linked
// SQLite (native tests, tools). Fakes count calls in tests.
#include <cstdint>
#include <string>

namespace zuvo::client {

// Opaque database and statement handles (32-bit on the product's target).
using SqliteHandle = std::uintptr_t;

inline constexpr int kSqliteOk = 0;
inline constexpr int kSqliteError = 1;
inline constexpr int kSqliteBusy = 5;  // another connection holds the lock
inline constexpr int kSqliteRow = 100;
inline constexpr int kSqliteDone = 101;

class ISqliteApi {
 public:
  virtual ~ISqliteApi() = default;

  // The system's canonical form of a folder path; unchanged when it fails.
  virtual std::u16string CanonicalPath(const std::u16string& folder) { return folder; }

  // Binds the library file; false when it cannot be loaded.
  [[nodiscard]] virtual bool Load(const std::u16string& libraryPath) = 0;
  // Releases the bound library; false when none was bound or the system kept it.
  virtual bool Unload() = 0;
  virtual bool IsLoaded() const = 0;

  // The SQLite calls (texts are NUL-terminated UTF-8).
  virtual int Initialize() = 0;
  virtual int Shutdown() = 0;
  virtual int Open(const char* fileName, SqliteHandle* db) = 0;
  virtual int Close(SqliteHandle db) = 0;
  virtual int PrepareV2(SqliteHandle db, const char* sql, int byteCount, SqliteHandle* stmt, const char** tail) = 0;
  virtual int Exec(SqliteHandle db, const char* sql) = 0;  // no callback, argument or message pointer
  // sqlite3_busy_timeout: how long the next calls on db retry a lock another connection holds.
  virtual int BusyTimeout(SqliteHandle db, int milliseconds) = 0;
  virtual int Step(SqliteHandle stmt) = 0;
  virtual int Finalize(SqliteHandle stmt) = 0;
  virtual const char* ColumnText(SqliteHandle stmt, int column) = 0;
  virtual int ColumnBytes(SqliteHandle stmt, int column) = 0;
  virtual int ColumnInt(SqliteHandle stmt, int column) = 0;
  virtual const char* ErrMsg(SqliteHandle db) = 0;
};

}  // namespace zuvo::client
