// Catalogue benchmark: a catalogue of N games (default 10,000), four client
// operations (list all newest first, look up by name, insert, toggle
// favourite), each timed two ways in the same run:
//  - per operation, as the client runs them: load sqlite3.dll, initialise,
//    open, statement, close, shut down, unload (Catalog over mSqlite's layer);
//  - on one connection kept open, same statements through the same wrappers.
// Prints each figure (median of the rounds) and the ratio. Goal: listing all games per operation
// takes at most 1.5 times the kept-open listing.
//
// usage: catalogue_bench.exe [games] [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client/core/catalog.h"
#include "client/core/sql_statements.h"
#include "client/win32/services/sqlite_dynamic_api.h"

using namespace zuvo::client;

namespace {

std::wstring ExeFolder() {
  wchar_t path[MAX_PATH * 2] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring p(path);
  return p.substr(0, p.find_last_of(L'\\') + 1);
}

std::u16string U(const std::wstring& w) { return std::u16string(w.begin(), w.end()); }

std::u16string GameName(int i) {
  // Chinese names, every seventh with an apostrophe, as the portal has them.
  std::u16string name = u"\u6E38\u620F ";
  for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
  if (i % 7 == 0) name += u" O'Brien";
  return name;
}

// Median milliseconds of `rounds` runs of `body`.
double MedianMs(int rounds, const std::function<void(int)>& body) {
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    body(r);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The kept-open side: one initialise and open, then statements only.
class KeptOpen {
 public:
  KeptOpen(SqliteModule& module, const std::u16string& libraryFolder, const std::u16string& database)
      : module_(module) {
    ok_ = module_.SqliteInit(libraryFolder) == 0 && module_.SqliteOpen(database, db_) == kSqliteOk;
  }
  ~KeptOpen() {
    module_.SqliteClose(db_);
    module_.SqliteShutdown();
  }
  bool ok() const { return ok_; }

  std::vector<GameRow> Read(const std::u16string& sql) {
    std::vector<GameRow> rows;
    SqliteHandle stmt = 0;
    const char* tail = nullptr;
    if (module_.SqlitePrepare(db_, sql, 0, stmt, tail) != kSqliteOk) return rows;
    const RowReader row(module_, stmt);
    while (module_.SqliteStep(stmt) == kSqliteRow) rows.push_back(ReadGameRow(row));
    module_.SqliteFinalize(stmt);
    return rows;
  }
  int Exec(const std::u16string& sql) { return module_.SqliteExec(db_, sql); }

 private:
  SqliteModule& module_;
  SqliteHandle db_ = 0;
  bool ok_ = false;
};

bool Check(bool condition, const char* what) {
  if (!condition) std::fprintf(stderr, "catalogue_bench: %s\n", what);
  return condition;
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

  // A scratch program folder with the shipped library and template.
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"zuvo-bench-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = ExeFolder();
  if (!Check(::CopyFileW((exe + L"sqlite3.dll").c_str(), (folder + L"sqlite3.dll").c_str(), FALSE) &&
                 ::CopyFileW((exe + L"npGameData.DLL").c_str(), (folder + L"npGameData.DLL").c_str(), FALSE),
             "sqlite3.dll and npGameData.DLL must be beside the program"))
    return 1;

  DynamicSqliteApi api;
  SqliteModule module(api, U(folder));
  const CatalogLocation where{U(folder), u"npGameData.DLL"};
  Catalog catalog(module, where);

  // Fill the catalogue in one transaction on a kept-open connection.
  {
    KeptOpen db(module, where.appDir, where.DatabasePath());
    if (!Check(db.ok(), "cannot open the catalogue")) return 1;
    db.Exec(u"BEGIN");
    for (int i = 0; i < games; ++i) {
      const auto sql = sql::InsertFlashLocal(GameName(i), u"\u952E\u76D8 \u2190 \u2192 \u7A7A\u683C",
                                             u"http://127.0.0.1:8765/tarnel/html/game/" + U(std::to_wstring(i)) + u".html");
      if (!sql || db.Exec(*sql) != kSqliteOk) {
        Check(false, "filling the catalogue failed");
        return 1;
      }
    }
    db.Exec(u"COMMIT");
  }
  if (!Check(catalog.listAll().rows.size() == static_cast<size_t>(games), "catalogue not filled")) return 1;

  std::printf("catalogue benchmark: %d games, median of %d rounds, milliseconds per operation\n", games, rounds);
  std::printf("%-28s %14s %14s %8s\n", "operation", "per-operation", "kept-open", "ratio");

  struct Figure {
    const char* name;
    double perOperation;
    double keptOpen;
  };
  std::vector<Figure> figures;
  size_t listed = 0;
  int inserted = 0;

  // The kept-open side binds its own copy of the library (another path, so
  // another module): the per-operation side's shutdown and unload must not
  // pull SQLite from under the open connection, and its loads must not be
  // made cheap by a reference the other side holds.
  const std::wstring keptFolder = folder + L"kept\\";
  ::CreateDirectoryW(keptFolder.c_str(), nullptr);
  ::CopyFileW((exe + L"sqlite3.dll").c_str(), (keptFolder + L"sqlite3.dll").c_str(), FALSE);
  DynamicSqliteApi keptApi;
  SqliteModule keptModule(keptApi, U(keptFolder));
  const std::u16string all(sql::kSelectAllGames);

  double listPer = 0, listKept = 0, findPer = 0, findKept = 0, closePer = 0, closeKept = 0;
  double insertPer = 0, insertKept = 0, togglePer = 0, toggleKept = 0;
  {
    KeptOpen db(keptModule, U(keptFolder), where.DatabasePath());
    if (!Check(db.ok(), "cannot open the catalogue")) return 1;
    // Readers: the two sides alternate round by round, so a busy machine
    // weighs on both alike.
    std::vector<double> lp, lk, fp, fk, cp, ck;
    auto time = [](const std::function<void()>& body) {
      const auto start = std::chrono::steady_clock::now();
      body();
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int r = 0; r < rounds; ++r) {
      lp.push_back(time([&] { listed = catalog.listAll().rows.size(); }));
      lk.push_back(time([&] { listed = std::min(listed, db.Read(all).size()); }));
    }
    for (int r = 0; r < rounds * 4; ++r) {
      const std::u16string name = GameName((r * 7919) % games);
      fp.push_back(time([&] { (void)catalog.findByName(name); }));
      fk.push_back(time([&] { db.Read(*sql::SelectGameByName(name)); }));
      cp.push_back(time([&] { (void)catalog.readClose(); }));
      ck.push_back(time([&] { db.Read(std::u16string(sql::kSelectInstall)); }));
    }
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    listPer = median(lp), listKept = median(lk), findPer = median(fp), findKept = median(fk);
    closePer = median(cp), closeKept = median(ck);

    // Writers: one side after the other (a write by one side empties the
    // other side's page cache).
    insertKept = MedianMs(rounds * 4, [&](int) {
      db.Exec(*sql::InsertWeb(GameName(games + inserted++), u"http://127.0.0.1:8765/webgames/x/play.html", u""));
    });
    toggleKept = MedianMs(rounds * 4, [&](int r) { db.Exec(*sql::SetFavourite(GameName(r % games), r % 2 ? 1 : 2)); });
  }
  insertPer = MedianMs(rounds * 4, [&](int) {
    (void)catalog.insertWeb(GameName(games + inserted++), u"http://127.0.0.1:8765/webgames/x/play.html", u"");
  });
  togglePer = MedianMs(rounds * 4, [&](int r) { (void)catalog.setFavourite(GameName(r % games), r % 2 ? 1 : 2); });

  figures.push_back({"list all (newest first)", listPer, listKept});
  figures.push_back({"look up by name", findPer, findKept});
  figures.push_back({"insert a game", insertPer, insertKept});
  figures.push_back({"toggle favourite", togglePer, toggleKept});
  figures.push_back({"read close setting", closePer, closeKept});
  for (const auto& f : figures)
    std::printf("%-28s %14.3f %14.3f %7.2fx\n", f.name, f.perOperation, f.keptOpen,
                f.keptOpen > 0 ? f.perOperation / f.keptOpen : 0.0);

  const double listRatio = listKept > 0 ? listPer / listKept : 0.0;
  std::printf("rows listed: %zu\n", listed);
  std::printf("goal: listing %d games per operation <= 1.5x kept-open: %.2fx, %s\n", games, listRatio,
              listRatio <= 1.5 ? "met" : "MISSED");

  ::DeleteFileW((keptFolder + L"sqlite3.dll").c_str());
  ::RemoveDirectoryW(keptFolder.c_str());
  ::DeleteFileW((folder + L"npGameData.DLL").c_str());
  ::DeleteFileW((folder + L"sqlite3.dll").c_str());
  ::RemoveDirectoryW(folder.c_str());
  return 0;
}
