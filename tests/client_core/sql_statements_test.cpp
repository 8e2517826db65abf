/*
 * Pins the exact text of every catalogue, install and user statement the sql builders produce,
 * including the quoting SqlLiteral applies. It also checks that a builder gives no value for a NUL
 * inside any argument or for a flag number outside its range.
 */
#include "client/core/sql_statements.h"

#include <gtest/gtest.h>

namespace zuvo::client::sql {
namespace {

struct GoldenCase {
  const char* name;
  std::optional<std::u16string> text;
  std::u16string expected;
};

class GoldenTable : public ::testing::TestWithParam<GoldenCase> {};

// A builder that refuses its input yields an empty optional, so this assertion fails the case
// before any text is compared.
TEST_P(GoldenTable, ExactText) {
  ASSERT_TRUE(GetParam().text.has_value());
  EXPECT_EQ(*GetParam().text, GetParam().expected);
}

// Covers both quoting rules at once: the non-ASCII character is percent-encoded and the apostrophe
// doubled, giving the quoted literal held in kEncName.
const std::u16string kName = u"\u4E2D O'Brien";  // encoded: %E4%B8%AD O''Brien
const std::u16string kEncName = u"'%E4%B8%AD O''Brien'";

// The goldens keep every spacing quirk, such as the two blanks before Where in the selects by
// name. In FlashLocal the introduction is percent-encoded, while the URL only has its apostrophes
// doubled.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, GoldenTable,
    ::testing::Values(
        GoldenCase{"AllGames", std::u16string(kSelectAllGames),
                   u"Select * From Games Where G_Del = 1 order by G_DateTime desc"},
        GoldenCase{"EveryGame", std::u16string(kSelectEveryGame), u"Select * From Games"},
        GoldenCase{"Favourites", std::u16string(kSelectFavouriteGames),
                   u"Select * From Games Where G_Favorite = 2 order by G_DateTime desc"},
        GoldenCase{"ByName", SelectGameByName(kName), u"Select * From [Games]  Where [G_Name] = " + kEncName},
        GoldenCase{"Favour", SetFavourite(kName, 2), u"Update [Games] Set [G_Favorite] = 2 Where [G_Name] = " + kEncName},
        GoldenCase{"Unfavour", SetFavourite(kName, 1),
                   u"Update [Games] Set [G_Favorite] = 1 Where [G_Name] = " + kEncName},
        GoldenCase{"Delete", MarkDeleted(kName), u"Update [Games] Set [G_Del] = 0 Where [G_Name] = " + kEncName},
        GoldenCase{"FlashLocal", InsertFlashLocal(u"A'b", u"\u952E", u"http://p/x?a='1'"),
                   u"Insert Into Games(G_Name,G_Introduce,G_WebUrl,G_Type,G_Favorite) "
                   u"Values('A''b','%E9%94%AE','http://p/x?a=''1''',1,1)"},
        GoldenCase{"FlashOnline", InsertFlashOnline(u"n", u"http://m/g.swf", u"i", u"http://p/"),
                   u"Insert Into Games(G_Name,W_Url,G_Introduce,G_WebUrl,G_Type,G_Favorite) "
                   u"Values('n','http://m/g.swf','i','http://p/',1,1)"},
        GoldenCase{"Web", InsertWeb(u"n", u"http://g/", u""),
                   u"Insert Into Games(G_Name,W_Url,G_WebUrl,G_Type,G_Favorite) Values('n','http://g/','',2,1)"},
        GoldenCase{"Install", std::u16string(kSelectInstall), u"Select * From [Install]"},
        GoldenCase{"CloseHide", WriteClose(1), u"Update Install Set [I_Close]=1"},
        GoldenCase{"CloseQuit", WriteClose(0), u"Update Install Set [I_Close]=0"},
        GoldenCase{"User", SelectUser(u"\u73A9\u5BB6"),
                   u"Select * From [Users]  Where [U_UserName] = '%E7%8E%A9%E5%AE%B6'"},
        GoldenCase{"UserDelete", DeleteUser(u"o'k"), u"Delete From [Users] Where [U_UserName] = 'o''k'"},
        GoldenCase{"UserInsert", InsertUser(u"o'k", u"p'w"),
                   u"Insert Into Users(U_UserName,U_PassWord) Values('o''k','p''w')"}),
    [](const auto& info) { return std::string(info.param.name); });

// The literal wraps its input in apostrophes and doubles each inner one, so text carrying its own
// quote, semicolons and dashes still stays inside a single literal.
TEST(SqlLiteral, QuotesAndDoublesApostrophes) {
  EXPECT_EQ(SqlLiteral(u""), u"''");
  EXPECT_EQ(SqlLiteral(u"'"), u"''''");
  EXPECT_EQ(SqlLiteral(u"x'); Drop Table Games; --"), u"'x''); Drop Table Games; --'");
}

// A NUL anywhere refuses the whole statement, whichever argument carries it.
TEST(SqlLiteral, RefusesNul) {
  const std::u16string withNul(u"ab\0c", 4);
  EXPECT_FALSE(SqlLiteral(withNul).has_value());
  EXPECT_FALSE(SelectGameByName(withNul).has_value());
  EXPECT_FALSE(InsertWeb(u"ok", withNul, u"ok").has_value());
  EXPECT_FALSE(InsertUser(u"ok", withNul).has_value());
}

// The favourite flag accepts only 1 and 2, and the close flag only 0 and 1, matching the values
// the goldens use.
TEST(SqlStatements, RefusesNumbersOutOfRange) {
  EXPECT_FALSE(SetFavourite(u"g", 3).has_value());
  EXPECT_FALSE(SetFavourite(u"g", 0).has_value());
  EXPECT_FALSE(WriteClose(2).has_value());
}

}  // namespace
}  // namespace zuvo::client::sql
