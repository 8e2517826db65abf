#pragma once
// Every SQL text the client sends to its catalogue. Values are never spliced by
// hand: each goes through SqlLiteral (between apostrophes, inner apostrophes
// doubled), and text values are percent-encoded first (Enc). A value holding a
// NUL is refused: the UTF-8 text handed to SQLite would end there.
#include <optional>
#include <string>
#include <string_view>

namespace zuvo::client::sql {

// 'value' with every ' doubled; nullopt when the value contains a NUL.
[[nodiscard]] std::optional<std::u16string> SqlLiteral(std::u16string_view value);
// SqlLiteral(UrlEncode(plain)): the stored form of a text value.
[[nodiscard]] std::optional<std::u16string> Enc(std::u16string_view plain);

inline constexpr std::u16string_view kSelectAllGames = u"Select * From Games Where G_Del = 1 order by G_DateTime desc";
inline constexpr std::u16string_view kSelectFavouriteGames =
    u"Select * From Games Where G_Favorite = 2 order by G_DateTime desc";
// Every recorded game, removed ones too: names that differ only in letter
// case are looked for among them.
inline constexpr std::u16string_view kSelectEveryGame = u"Select * From Games";
inline constexpr std::u16string_view kSelectInstall = u"Select * From [Install]";

inline constexpr int kFavourite = 2;
inline constexpr int kNotFavourite = 1;

// Each returns nullopt when a value is refused (NUL) or a number is out of range.
[[nodiscard]] std::optional<std::u16string> SelectGameByName(std::u16string_view name);
[[nodiscard]] std::optional<std::u16string> SetFavourite(std::u16string_view name, int favourite);  // 2 or 1
[[nodiscard]] std::optional<std::u16string> MarkDeleted(std::u16string_view name);
[[nodiscard]] std::optional<std::u16string> InsertFlashLocal(std::u16string_view name, std::u16string_view introduction,
                                                             std::u16string_view pageAddress);
[[nodiscard]] std::optional<std::u16string> InsertFlashOnline(std::u16string_view name, std::u16string_view movieAddress,
                                                              std::u16string_view introduction,
                                                              std::u16string_view pageAddress);
[[nodiscard]] std::optional<std::u16string> InsertWeb(std::u16string_view name, std::u16string_view gameAddress,
                                                      std::u16string_view pageAddress);
[[nodiscard]] std::optional<std::u16string> WriteClose(int iClose);  // 1 or 0
[[nodiscard]] std::optional<std::u16string> SelectUser(std::u16string_view user);
[[nodiscard]] std::optional<std::u16string> DeleteUser(std::u16string_view user);
[[nodiscard]] std::optional<std::u16string> InsertUser(std::u16string_view user, std::u16string_view password);

}  // namespace zuvo::client::sql
