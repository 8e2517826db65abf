#pragma once
// One catalogue operation, in the fixed order: initialise the library, open the
// database, run the statements, finalize, close (also after a failed open),
// shut down (also after a failed initialise). A writer runs each statement with
// exec; a reader prepares one statement and reads every row it steps to.
//
// Another program may hold the catalogue locked (a transaction of its own):
// an operation then waits for the lock, kBusyWaitMs in all for its
// statements, before it fails with kBusy. Once an operation has given up, the
// operations that follow within kBusyChainGapMs try once without waiting, so
// a run of look-ups and a record on a held catalogue costs the window's thread
// one wait, not one per operation; an operation that gets an answer ends the
// run.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "client/core/sqlite_module.h"

namespace zuvo::client {

enum class OpStatus {
  kOk,
  kNotReady,         // the library could not be loaded or initialised
  kOpenFailed,       // sqlite3_open failed
  kStatementFailed,  // a statement did not prepare or exec, or a step failed
  kInvalidValue,     // a value was refused before any SQL was built (e.g. a NUL)
  kLibraryError,     // the library caller raised (missing export)
  kBusy,             // another connection held the catalogue for longer than the wait
};

inline constexpr int kBusyWaitMs = 2000;
inline constexpr int kBusyChainGapMs = 5000;

const char* ToString(OpStatus status);

// Where the catalogue lives: the library folder and the database path
// (appDir followed by dataFile).
struct CatalogLocation {
  std::u16string appDir;    // gAppDir, ends with "\"
  std::u16string dataFile;  // gDataFile
  std::u16string DatabasePath() const { return appDir + dataFile; }
};

// Column access for the row a reader has stepped to.
class RowReader {
 public:
  RowReader(SqliteModule& module, SqliteHandle stmt) : module_(module), stmt_(stmt) {}
  std::u16string Text(int column) const { return module_.SqliteColumnText(stmt_, column); }
  int Int(int column) const { return module_.SqliteColumnInt(stmt_, column); }

 private:
  SqliteModule& module_;
  SqliteHandle stmt_;
};

using RowHandler = std::function<void(const RowReader&)>;

[[nodiscard]] OpStatus RunReader(SqliteModule& module, const CatalogLocation& where, std::u16string_view sql,
                                 const RowHandler& onRow);
// Every statement is sent even when an earlier one fails; the first failure is reported.
[[nodiscard]] OpStatus RunWriter(SqliteModule& module, const CatalogLocation& where,
                                 std::span<const std::u16string> statements);

}  // namespace zuvo::client
