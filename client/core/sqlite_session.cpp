/*
 * Runs one catalogue operation. RunReader and RunWriter each pass RunOperation a body: the reader
 * prepares and steps one statement, the writer execs a list. RunOperation wraps that body in init,
 * open, close and shutdown, and maps every outcome to an OpStatus. The module's lastBusyEnd is
 * shared between operations: it is set when one ends kBusy, cleared by any other result, and read
 * by BudgetFor to pick the next lock wait.
 */
#include "client/core/sqlite_session.h"

#include <algorithm>
#include <chrono>

#include "zuvo/app_error.h"

namespace zuvo::client {

namespace {

using Clock = std::chrono::steady_clock;

// The lock wait of one operation: whatever is left of its budget is handed to
// SQLite before each statement takes the lock.
class BusyBudget {
 public:
  BusyBudget(SqliteModule& module, int budgetMs)
      : module_(module), deadline_(Clock::now() + std::chrono::milliseconds(budgetMs)) {}
  void Arm(SqliteHandle db) {
    // The deadline is fixed at construction. With a 2000 ms budget and 1500 ms spent waiting on
    // the prepare, the step gets 500 ms; once past the deadline, the negative rest is clamped to
    // 0.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    module_.SqliteBusyTimeout(db, static_cast<int>(std::max<decltype(left)>(0, left)));
  }

 private:
  SqliteModule& module_;
  Clock::time_point deadline_;
};

int BudgetFor(const SqliteModule& module) {
  // Within kBusyChainGapMs of a kBusy result the budget is 0, so each statement tries the lock
  // once.
  if (module.lastBusyEnd && Clock::now() - *module.lastBusyEnd < std::chrono::milliseconds(kBusyChainGapMs)) return 0;
  return kBusyWaitMs;
}

// Only a busy code gives kBusy, the one result that keeps a chain going.
OpStatus StatementStatus(int rc) { return rc == kSqliteBusy ? OpStatus::kBusy : OpStatus::kStatementFailed; }

// Runs steps 1, 2, 4 and 5 of an operation around `body` (step 3). A library
// error raised inside (an export the library lacks) ends the statements, and
// the connection and library are still released.
template <typename Body>
OpStatus RunOperation(SqliteModule& module, const CatalogLocation& where, Body&& body) {
  OpStatus status = OpStatus::kOk;
  SqliteHandle db = 0;
  BusyBudget budget(module, BudgetFor(module));
  try {
    if (module.SqliteInit(where.appDir) != 0) {
      status = OpStatus::kNotReady;
    } else {
      if (module.SqliteOpen(where.DatabasePath(), db) != kSqliteOk) status = OpStatus::kOpenFailed;
      else status = body(db, budget);
      module.SqliteClose(db);
    }
  } catch (const AppException&) {
    status = OpStatus::kLibraryError;
    // The body may have opened the handle before raising; db stays 0 when open was never reached.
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
  // Any other result, failures included, clears the mark, so the next operation waits the full
  // kBusyWaitMs.
  if (status == OpStatus::kBusy) module.lastBusyEnd = Clock::now();
  else module.lastBusyEnd.reset();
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
    case OpStatus::kBusy: return "catalogue locked by another program";
  }
  return "unknown";
}

OpStatus RunReader(SqliteModule& module, const CatalogLocation& where, std::u16string_view sql,
                   const RowHandler& onRow) {
  return RunOperation(module, where, [&](SqliteHandle db, BusyBudget& budget) {
    SqliteHandle stmt = 0;
    const char* tail = nullptr;
    // Preparing reads the schema and the first step reads the rows: each takes the lock.
    budget.Arm(db);
    if (const int rc = module.SqlitePrepare(db, sql, 0, stmt, tail); rc != kSqliteOk) return StatementStatus(rc);
    const RowReader row(module, stmt);
    budget.Arm(db);
    int rc = module.SqliteStep(stmt);
    while (rc == kSqliteRow) {
      onRow(row);
      rc = module.SqliteStep(stmt);
    }
    module.SqliteFinalize(stmt);
    // Stepping stops at the first code that is not a row: done means every row reached onRow,
    // while a busy code in the middle of reading gives kBusy.
    return rc == kSqliteDone ? OpStatus::kOk : StatementStatus(rc);
  });
}

OpStatus RunWriter(SqliteModule& module, const CatalogLocation& where, std::span<const std::u16string> statements) {
  return RunOperation(module, where, [&](SqliteHandle db, BusyBudget& budget) {
    OpStatus status = OpStatus::kOk;
    for (const auto& sql : statements) {
      budget.Arm(db);
      const int rc = module.SqliteExec(db, sql);
      // Only the first failure is kept, so a busy code after an earlier failed statement still
      // reports kStatementFailed and does not mark a chain.
      if (rc != kSqliteOk && status == OpStatus::kOk) status = StatementStatus(rc);
    }
    return status;
  });
}

}  // namespace zuvo::client
