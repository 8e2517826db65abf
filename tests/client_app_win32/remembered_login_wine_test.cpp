// The remembered login on Windows: the data-protection API round trip and the
// catalogue through the shipped sqlite3.dll, whose file must hold no form of
// the password.
#include "client/core/remembered_login.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/core/percent_codec.h"
#include "client/win32/services/secret_protect_dpapi.h"
#include "client/win32/services/sqlite_dynamic_api.h"
#include "tests/client_win32/test_folder.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

std::u16string U(const std::wstring& w) { return std::u16string(w.begin(), w.end()); }

TEST(DpapiProtector, RoundTripAndTampering) {
  DpapiProtector protector;
  const std::string cases[] = {"secret", Utf16ToUtf8(u"密码123"), std::string(1000, 'x') + "!"};
  for (const auto& plain : cases) {
    const auto blob = protector.Protect(plain);
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(blob->find(plain), std::string::npos);
    EXPECT_EQ(protector.Unprotect(*blob), plain);
    // The blob ends with the encrypted data, a 4-byte length and a 20-byte
    // signature; a changed byte of either must fail. (Wine does not check
    // every header field, so the test changes these.)
    for (size_t back : {size_t{1}, size_t{25}}) {
      std::string damaged = *blob;
      damaged[damaged.size() - back] = static_cast<char>(damaged[damaged.size() - back] ^ 0x01);
      EXPECT_FALSE(protector.Unprotect(damaged).has_value()) << "byte " << back << " from the end";
    }
  }
  EXPECT_FALSE(protector.Unprotect("not a blob").has_value());
}

class RememberedLoginWine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.CopyIn(testing::ExeFolder(), L"sqlite3.dll"));
    ASSERT_TRUE(folder.CopyIn(testing::ExeFolder(), L"npGameData.DLL"));
  }
  std::string FileBytes() const {
    std::ifstream in(std::filesystem::path(folder.path() + L"npGameData.DLL"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  testing::ScratchFolder folder{L"remember-wine"};
  DynamicSqliteApi api;
  SqliteModule module{api, U(folder.path())};
  Catalog catalog{module, {U(folder.path()), u"npGameData.DLL"}};
  DpapiProtector protector;
};

TEST_F(RememberedLoginWine, FileHoldsNoFormOfThePassword) {
  ASSERT_EQ(RememberLogin(catalog, protector, u"player", u"secret"), RememberResult::kStored);
  const auto rows = catalog.findUser(u"player");
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_TRUE(rows.rows[0].uPassWord.starts_with(kProtectedPrefix));
  const std::string bytes = FileBytes();
  const std::u16string wide = u"secret";
  EXPECT_EQ(bytes.find("secret"), std::string::npos);
  EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)), std::string::npos);
  EXPECT_EQ(FindRememberedLogin(catalog, protector, u"player").password, u"secret");
  // The Chinese password has a percent form as well; none of it is stored.
  ASSERT_EQ(RememberLogin(catalog, protector, u"玩家", u"密码123"), RememberResult::kStored);
  EXPECT_EQ(FileBytes().find(Utf16ToUtf8(UtfToGb::UrlEncode(u"密码123"))), std::string::npos);
  EXPECT_EQ(FileBytes().find(Utf16ToUtf8(u"密码123")), std::string::npos);
  EXPECT_EQ(FindRememberedLogin(catalog, protector, u"玩家").password, u"密码123");
}

TEST_F(RememberedLoginWine, OldRowIsRead) {
  // Written as the earlier client stored it: the percent-encoded password.
  ASSERT_EQ(catalog.rememberLogin(u"old", u"%E5%AF%86%E7%A0%81123"), OpStatus::kOk);
  EXPECT_EQ(FindRememberedLogin(catalog, protector, u"old").password, u"密码123");
}

}  // namespace
}  // namespace zuvo::client
