#pragma once
// ISqliteApi over "sqlite3.dll" bound at run time through cCDECL: each Load
// makes a new caller (gSqlite), each Unload frees the library and the caller.
#include <memory>

#include "client/core/sqlite_api.h"
#include "client/win32/services/cdecl_caller.h"

namespace zuvo::client {

class DynamicSqliteApi final : public ISqliteApi {
 public:
  explicit DynamicSqliteApi(cCDECL::ProcResolver resolver = &::GetProcAddress) : resolver_(resolver) {}
  ~DynamicSqliteApi() override;

  std::u16string CanonicalPath(const std::u16string& folder) override;
  [[nodiscard]] bool Load(const std::u16string& libraryPath) override;
  bool Unload() override;
  bool IsLoaded() const override { return gSqlite_ && gSqlite_->IsLoaded(); }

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

  // The caller of the bound library (none between operations).
  cCDECL* caller() const { return gSqlite_.get(); }

 private:
  cCDECL& Caller();
  cCDECL::ProcResolver resolver_;
  std::unique_ptr<cCDECL> gSqlite_;
};

}  // namespace zuvo::client
