/*
 * Builds every catalogue statement by joining fixed SQL text with values that Enc has
 * percent-encoded and quoted. Build gives up at the first refused value, so no partial statement
 * is returned. Numbers are never spliced in: a fixed text is chosen for each allowed number, and
 * any other number gives nullopt.
 */
#include "client/core/sql_statements.h"

#include <initializer_list>

#include "client/core/percent_codec.h"

namespace zuvo::client::sql {

namespace {

// Joins fixed parts and encoded values: parts[0] enc(v0) parts[1] enc(v1) ...
std::optional<std::u16string> Build(std::initializer_list<std::u16string_view> parts,
                                    std::initializer_list<std::u16string_view> values) {
  std::u16string out;
  auto part = parts.begin();
  // parts must hold at least as many entries as values. The extra part closes the statement:
  // InsertUser yields "Values(" 'u' "," 'p' ")".
  for (const auto value : values) {
    out += *part++;
    const auto literal = Enc(value);
    // One refused value refuses the whole statement.
    if (!literal) return std::nullopt;
    out += *literal;
  }
  while (part != parts.end()) out += *part++;
  return out;
}

}  // namespace

std::optional<std::u16string> SqlLiteral(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size() + 2);
  out.push_back(u'\'');
  for (const char16_t c : value) {
    // Returns at once on a NUL and drops what was built so far.
    if (c == u'\0') return std::nullopt;
    // The apostrophe is written twice: "it's" gives 'it''s'.
    if (c == u'\'') out.push_back(u'\'');
    out.push_back(c);
  }
  out.push_back(u'\'');
  return out;
}

// Encoding leaves ASCII, apostrophes included, unchanged, so quoting still doubles them: "é'"
// gives '%C3%A9'''.
std::optional<std::u16string> Enc(std::u16string_view plain) { return SqlLiteral(UtfToGb::UrlEncode(plain)); }

std::optional<std::u16string> SelectGameByName(std::u16string_view name) {
  return Build({u"Select * From [Games]  Where [G_Name] = "}, {name});
}

std::optional<std::u16string> SetFavourite(std::u16string_view name, int favourite) {
  // kFavourite stores 2 and kNotFavourite stores 1; any other number gives nullopt.
  if (favourite == kFavourite) return Build({u"Update [Games] Set [G_Favorite] = 2 Where [G_Name] = "}, {name});
  if (favourite == kNotFavourite) return Build({u"Update [Games] Set [G_Favorite] = 1 Where [G_Name] = "}, {name});
  return std::nullopt;
}

std::optional<std::u16string> MarkDeleted(std::u16string_view name) {
  // G_Del 0 hides the game from kSelectAllGames, which lists only G_Del = 1; kSelectEveryGame
  // still finds it.
  return Build({u"Update [Games] Set [G_Del] = 0 Where [G_Name] = "}, {name});
}

std::optional<std::u16string> InsertFlashLocal(std::u16string_view name, std::u16string_view introduction,
                                               std::u16string_view pageAddress) {
  // Four parts wrap three values; the last part supplies G_Type 1 and G_Favorite 1.
  return Build({u"Insert Into Games(G_Name,G_Introduce,G_WebUrl,G_Type,G_Favorite) Values(", u",", u",", u",1,1)"},
               {name, introduction, pageAddress});
}

std::optional<std::u16string> InsertFlashOnline(std::u16string_view name, std::u16string_view movieAddress,
                                                std::u16string_view introduction, std::u16string_view pageAddress) {
  return Build({u"Insert Into Games(G_Name,W_Url,G_Introduce,G_WebUrl,G_Type,G_Favorite) Values(", u",", u",", u",",
                u",1,1)"},
               {name, movieAddress, introduction, pageAddress});
}

std::optional<std::u16string> InsertWeb(std::u16string_view name, std::u16string_view gameAddress,
                                        std::u16string_view pageAddress) {
  // G_Type is 2 here, against 1 in both flash inserts.
  return Build({u"Insert Into Games(G_Name,W_Url,G_WebUrl,G_Type,G_Favorite) Values(", u",", u",", u",2,1)"},
               {name, gameAddress, pageAddress});
}

std::optional<std::u16string> WriteClose(int iClose) {
  if (iClose == 1) return u"Update Install Set [I_Close]=1";
  if (iClose == 0) return u"Update Install Set [I_Close]=0";
  return std::nullopt;
}

std::optional<std::u16string> SelectUser(std::u16string_view user) {
  return Build({u"Select * From [Users]  Where [U_UserName] = "}, {user});
}

// Forgets a remembered login; written in the form of its sibling statements.
std::optional<std::u16string> DeleteUser(std::u16string_view user) {
  return Build({u"Delete From [Users] Where [U_UserName] = "}, {user});
}

std::optional<std::u16string> InsertUser(std::u16string_view user, std::u16string_view password) {
  // Name and password are encoded and quoted separately; if either is refused, the statement is
  // nullopt.
  return Build({u"Insert Into Users(U_UserName,U_PassWord) Values(", u",", u")"}, {user, password});
}

}  // namespace zuvo::client::sql
