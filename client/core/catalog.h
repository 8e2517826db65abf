#pragma once
// The game catalogue "npGameData.DLL": games, remembered logins and the close
// setting. Every method is one operation of the SQLite layer (load, open, run,
// close, unload). Texts go in plain and are percent-encoded on the way; rows
// come back as stored (percent-encoded), with decoding accessors, because some
// columns (W_Url) are passed on undecoded.
//
// Games columns, read with "Select *" so their positions are the format:
//   0 G_ID, 1 G_Name, 2 G_Introduce, 3 G_WebUrl, 4 W_Url, 5 G_Type,
//   6 G_Favorite, 7 W_kf, 8 W_gw, 9 G_Del, 10 G_DateTime
// Users: 0 G_ID, 1 U_UserName, 2 U_PassWord, 3 U_DateTime.  Install: 0 I_Close.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/sqlite_session.h"

namespace zuvo::client {

inline constexpr int kGameTypeFlash = 1;  // any other G_Type counts as a web game
inline constexpr int kGameTypeWeb = 2;

struct GameRow {
  int gId = 0;
  std::u16string gName;       // stored (percent-encoded)
  std::u16string gIntroduce;  // stored
  std::u16string gWebUrl;     // stored
  std::u16string wUrl;        // stored; handed on without decoding
  int gType = 0;
  int gFavorite = 0;  // 2 favourite, 1 not
  int gDel = 0;       // 1 shown, 0 removed by the user
  std::u16string gDateTime;

  std::u16string Name() const;       // decoded G_Name
  std::u16string Introduce() const;  // decoded G_Introduce
  std::u16string WebUrl() const;     // decoded G_WebUrl
};

struct UserRow {
  int gId = 0;
  std::u16string uUserName;  // stored
  std::u16string uPassWord;  // stored
  std::u16string uDateTime;

  std::u16string UserName() const;  // decoded
  std::u16string PassWord() const;  // decoded
};

template <typename T>
struct Rows {
  OpStatus status = OpStatus::kOk;
  std::vector<T> rows;
  bool ok() const { return status == OpStatus::kOk; }
};

struct CloseSetting {
  OpStatus status = OpStatus::kOk;
  std::optional<int> iClose;  // column 0 of the last Install row read; none when no row
};

class Catalog {
 public:
  Catalog(SqliteModule& module, CatalogLocation location);

  [[nodiscard]] Rows<GameRow> listAll();         // G_Del = 1, newest first
  [[nodiscard]] Rows<GameRow> listFavourites();  // G_Favorite = 2, newest first; G_Del not tested
  [[nodiscard]] Rows<GameRow> findByName(std::u16string_view name);  // every row of that name
  [[nodiscard]] Rows<GameRow> listEveryGame();  // every row, G_Del = 0 too
  // favourite: 2 (favourite) or 1 (not); anything else is refused.
  [[nodiscard]] OpStatus setFavourite(std::u16string_view name, int favourite);
  [[nodiscard]] OpStatus markDeleted(std::u16string_view name);  // sets G_Del = 0; the row stays
  [[nodiscard]] OpStatus insertFlashLocal(std::u16string_view name, std::u16string_view introduction,
                                          std::u16string_view pageAddress);
  [[nodiscard]] OpStatus insertFlashOnline(std::u16string_view name, std::u16string_view movieAddress,
                                           std::u16string_view introduction, std::u16string_view pageAddress);
  [[nodiscard]] OpStatus insertWeb(std::u16string_view name, std::u16string_view gameAddress,
                                   std::u16string_view pageAddress);

  [[nodiscard]] CloseSetting readClose();
  [[nodiscard]] OpStatus writeClose(int iClose);  // 1 hide to tray, 0 quit

  [[nodiscard]] Rows<UserRow> findUser(std::u16string_view user);
  // Forgets the user's earlier rows, then stores the login (one operation).
  [[nodiscard]] OpStatus rememberLogin(std::u16string_view user, std::u16string_view password);

  const CatalogLocation& location() const { return location_; }

 private:
  [[nodiscard]] Rows<GameRow> ReadGames(std::u16string_view sql);
  [[nodiscard]] OpStatus Write(std::initializer_list<std::optional<std::u16string>> statements);

  SqliteModule& module_;
  CatalogLocation location_;
};

// Reads the Games columns of the current row.
GameRow ReadGameRow(const RowReader& row);

}  // namespace zuvo::client
