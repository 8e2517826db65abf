/*
 * Wraps each catalogue operation in one RunReader or RunWriter call on the shared module and
 * location. Reads map each row by column position into a GameRow, a UserRow or the close value.
 * Writes first collect statement texts from the sql builders and refuse the whole batch with
 * kInvalidValue when any builder gives none. Rows keep the stored percent-encoded texts, and the
 * accessors decode them on every call.
 */
#include "client/core/catalog.h"

#include "client/core/percent_codec.h"
#include "client/core/sql_statements.h"

namespace zuvo::client {

std::u16string GameRow::Name() const { return UtfToGb::UrlDecode(gName); }
std::u16string GameRow::Introduce() const { return UtfToGb::UrlDecode(gIntroduce); }
std::u16string GameRow::WebUrl() const { return UtfToGb::UrlDecode(gWebUrl); }
std::u16string UserRow::UserName() const { return UtfToGb::UrlDecode(uUserName); }
std::u16string UserRow::PassWord() const { return UtfToGb::UrlDecode(uPassWord); }

// Positions follow "Select *": columns 7 and 8 are skipped, so G_Del is read at 9 and G_DateTime
// at 10.
GameRow ReadGameRow(const RowReader& row) {
  GameRow g;
  g.gId = row.Int(0);
  g.gName = row.Text(1);
  g.gIntroduce = row.Text(2);
  g.gWebUrl = row.Text(3);
  g.wUrl = row.Text(4);
  g.gType = row.Int(5);
  g.gFavorite = row.Int(6);
  g.gDel = row.Int(9);
  g.gDateTime = row.Text(10);
  return g;
}

Catalog::Catalog(SqliteModule& module, CatalogLocation location) : module_(module), location_(std::move(location)) {}

Rows<GameRow> Catalog::ReadGames(std::u16string_view sql) {
  Rows<GameRow> result;
  result.status = RunReader(module_, location_, sql, [&](const RowReader& row) { result.rows.push_back(ReadGameRow(row)); });
  return result;
}

// All texts go to RunWriter together, which is what makes rememberLogin's delete and insert one
// operation; a single missing statement stops all of them, even those already collected.
OpStatus Catalog::Write(std::initializer_list<std::optional<std::u16string>> statements) {
  std::vector<std::u16string> texts;
  for (const auto& s : statements) {
    if (!s) return OpStatus::kInvalidValue;  // refused before the library is touched
    texts.push_back(*s);
  }
  return RunWriter(module_, location_, texts);
}

Rows<GameRow> Catalog::listAll() { return ReadGames(sql::kSelectAllGames); }
Rows<GameRow> Catalog::listFavourites() { return ReadGames(sql::kSelectFavouriteGames); }
Rows<GameRow> Catalog::listEveryGame() { return ReadGames(sql::kSelectEveryGame); }

Rows<GameRow> Catalog::findByName(std::u16string_view name) {
  const auto sql = sql::SelectGameByName(name);
  // A name the builder cannot turn into SQL gives kInvalidValue with no rows, and the catalogue is
  // never opened.
  if (!sql) return {OpStatus::kInvalidValue, {}};
  return ReadGames(*sql);
}

OpStatus Catalog::setFavourite(std::u16string_view name, int favourite) {
  return Write({sql::SetFavourite(name, favourite)});
}

OpStatus Catalog::markDeleted(std::u16string_view name) { return Write({sql::MarkDeleted(name)}); }

OpStatus Catalog::insertFlashLocal(std::u16string_view name, std::u16string_view introduction,
                                   std::u16string_view pageAddress) {
  return Write({sql::InsertFlashLocal(name, introduction, pageAddress)});
}

OpStatus Catalog::insertFlashOnline(std::u16string_view name, std::u16string_view movieAddress,
                                    std::u16string_view introduction, std::u16string_view pageAddress) {
  return Write({sql::InsertFlashOnline(name, movieAddress, introduction, pageAddress)});
}

OpStatus Catalog::insertWeb(std::u16string_view name, std::u16string_view gameAddress,
                            std::u16string_view pageAddress) {
  return Write({sql::InsertWeb(name, gameAddress, pageAddress)});
}

CloseSetting Catalog::readClose() {
  CloseSetting result;
  // Each row read overwrites iClose, so the last row wins; with no rows the status can be kOk
  // while iClose stays empty.
  result.status = RunReader(module_, location_, sql::kSelectInstall,
                            [&](const RowReader& row) { result.iClose = row.Int(0); });
  return result;
}

OpStatus Catalog::writeClose(int iClose) { return Write({sql::WriteClose(iClose)}); }

Rows<UserRow> Catalog::findUser(std::u16string_view user) {
  const auto sql = sql::SelectUser(user);
  if (!sql) return {OpStatus::kInvalidValue, {}};
  Rows<UserRow> result;
  result.status = RunReader(module_, location_, *sql, [&](const RowReader& row) {
    result.rows.push_back(UserRow{row.Int(0), row.Text(1), row.Text(2), row.Text(3)});
  });
  return result;
}

OpStatus Catalog::rememberLogin(std::u16string_view user, std::u16string_view password) {
  // If either statement cannot be built, neither runs, so an old login is never deleted without
  // the new one being stored.
  return Write({sql::DeleteUser(user), sql::InsertUser(user, password)});
}

}  // namespace zuvo::client
