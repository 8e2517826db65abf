#include "client/core/sqlite_session.h"

#include "zuvo/app_error.h"

namespace zuvo::client {

namespace {

// Runs steps 1, 2, 4 and 5 of an operation around `body` (step 3). A library
// error raised inside (an export the library lacks) ends the statements, and
// the connection and library are still released.
template <typename Body>
OpStatus RunOperation(SqliteModule& module, const CatalogLocation& where, Body&& body) {
  OpStatus status = OpStatus::kOk;
  SqliteHandle db = 0;
  try {
    if (module.SqliteInit(where.appDir) != 0) {
      status = OpStatus::kNotReady;
    } else {
      if (module.SqliteOpen(where.DatabasePath(), db) != kSqliteOk) status = OpStatus::kOpenFailed;
      else status = body(db);
      module.SqliteClose(db);
    }
  } catch (const AppException&) {
    status = OpStatus::kLibraryError;
    try {
      if (db != 0) module.SqliteClose(db);
    } catch (const AppException&) {
    }
  }
  try {
    module.SqliteShutdown();
  } catch (const AppException&) {
    status = OpStatus::kLibraryError;
  }
  return status;
}

}  // namespace

const char* ToString(OpStatus status) {
  switch (status) {
    case OpStatus::kOk: return "ok";
    case OpStatus::kNotReady: return "SQLite library not ready";
    case OpStatus::kOpenFailed: return "catalogue could not be opened";
    case OpStatus::kStatementFailed: return "statement failed";
    case OpStatus::kInvalidValue: return "value refused";
    case OpStatus::kLibraryError: return "SQLite library call failed";
  }
  return "unknown";
}

OpStatus RunReader(SqliteModule& module, const CatalogLocation& where, std::u16string_view sql,
                   const RowHandler& onRow) {
  return RunOperation(module, where, [&](SqliteHandle db) {
    SqliteHandle stmt = 0;
    const char* tail = nullptr;
    if (module.SqlitePrepare(db, sql, 0, stmt, tail) != kSqliteOk) return OpStatus::kStatementFailed;
    const RowReader row(module, stmt);
    int rc = module.SqliteStep(stmt);
    while (rc == kSqliteRow) {
      onRow(row);
      rc = module.SqliteStep(stmt);
    }
    module.SqliteFinalize(stmt);
    return rc == kSqliteDone ? OpStatus::kOk : OpStatus::kStatementFailed;
  });
}

OpStatus RunWriter(SqliteModule& module, const CatalogLocation& where, std::span<const std::u16string> statements) {
  return RunOperation(module, where, [&](SqliteHandle db) {
    OpStatus status = OpStatus::kOk;
    for (const auto& sql : statements)
      if (module.SqliteExec(db, sql) != kSqliteOk && status == OpStatus::kOk) status = OpStatus::kStatementFailed;
    return status;
  });
}

}  // namespace zuvo::client
