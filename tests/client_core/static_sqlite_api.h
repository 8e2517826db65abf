#pragma once
// ISqliteApi over the statically linked SQLite, for native tests. "Loading"
// the library only records the path; it can be told to fail, and it counts
// loads and unloads so tests see whether a library would leak.
#include <string>
#include <vector>

#include "client/core/sqlite_api.h"

namespace zuvo::client::testing {

class StaticSqliteApi : public ISqliteApi {
 public:
  bool failLoad = false;
  int loads = 0;
  int unloads = 0;
  std::vector<std::u16string> loadedPaths;

  bool Load(const std::u16string& libraryPath) override;
  bool Unload() override;
  bool IsLoaded() const override { return loaded_; }

  int Initialize() override;
  int Shutdown() override;
  int Open(const char* fileName, SqliteHandle* db) override;
  int Close(SqliteHandle db) override;
  int PrepareV2(SqliteHandle db, const char* sql, int byteCount, SqliteHandle* stmt, const char** tail) override;
  int Exec(SqliteHandle db, const char* sql) override;
  int BusyTimeout(SqliteHandle db, int milliseconds) override;
  int Step(SqliteHandle stmt) override;
  int Finalize(SqliteHandle stmt) override;
  const char* ColumnText(SqliteHandle stmt, int column) override;
  int ColumnBytes(SqliteHandle stmt, int column) override;
  int ColumnInt(SqliteHandle stmt, int column) override;
  const char* ErrMsg(SqliteHandle db) override;

 private:
  bool loaded_ = false;
};

}  // namespace zuvo::client::testing
