/*
 * Tests LaunchPlan, which decides how a game row is opened. A row can open a flash tab, select a
 * tab that is already open, or start a browser or player process. It can also send the address to
 * a running player, or be refused. The tests also cover WebGameAddress, which decides which stored
 * addresses may be handed to a program at all. Both tests resolve relative addresses against
 * kBase. PrintTo makes gtest failures show an action's kind and its two texts as UTF-8.
 */
#include "client/core/launch_decision.h"

#include <gtest/gtest.h>

#include "zuvo/utf.h"

using namespace zuvo::client;

namespace zuvo::client {
// Failures name the action and its texts rather than its bytes.
void PrintTo(const LaunchAction& a, std::ostream* os) {
  *os << "{kind " << a.kind << ", commandLine \"" << zuvo::Utf16ToUtf8(a.commandLine) << "\", ddeText \""
      << zuvo::Utf16ToUtf8(a.ddeText) << "\"}";
}
}  // namespace zuvo::client

namespace {
// Base used by both tests. A relative stored address is resolved against it, and a refused result
// depends on it being a web address.
const std::u16string kBase = u"http://portal.example/";
}

TEST(LaunchDecision, Table) {
  // Install folder with a trailing backslash. The player's command line is this folder plus
  // Pondrix.exe, quoted, followed by one blank and the address.
  const std::u16string dir = u"C:\\Program Files\\Zuvo\\";
  // player is read as {present, running}. {false, false} gives PlayerMissing, running gives
  // SendToPlayer, and present but idle gives StartProcess.
  struct Case { const char* what; LaunchRow row; bool tab; PlayerState player; LaunchAction want; };
  // A row of kind F opens a flash tab, or selects it when tab is true. Other rows go to Internet
  // Explorer only when the address contains url_Pellgame in exactly that case. Otherwise they go
  // to the player. Refusal comes first: a file address that contains url_Pellgame is still
  // refused. Blanks, tabs and quotes are percent-encoded, while existing escapes and non-ASCII
  // text pass through unchanged. A control character such as \001 refuses the address outright.
  const Case cases[] = {
      {"flash no tab", {u"F", u"intro", u"f.swf", 1}, false, {true, false}, {LaunchAction::OpenFlashTab, u"", u""}},
      {"flash tab open", {u"F", u"", u"", 1}, true, {true, true}, {LaunchAction::SelectTab, u"", u""}},
      {"ie", {u"W", u"", u"http://x/url_Pellgame?a=1", 2}, false, {true, true},
       {LaunchAction::StartProcess, u"\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" http://x/url_Pellgame?a=1", u""}},
      {"ie case-sensitive", {u"W", u"", u"http://x/URL_PELLGAME", 2}, false, {true, true},
       {LaunchAction::SendToPlayer, u"", u"http://x/URL_PELLGAME"}},
      {"player running", {u"W", u"", u"http://g/1", 2}, false, {true, true}, {LaunchAction::SendToPlayer, u"", u"http://g/1"}},
      {"player idle", {u"W", u"", u"http://g/1", 3}, false, {true, false},
       {LaunchAction::StartProcess, u"\"C:\\Program Files\\Zuvo\\Pondrix.exe\" http://g/1", u""}},
      {"player missing", {u"W", u"", u"http://g/1", 2}, false, {false, false}, {LaunchAction::PlayerMissing, u"", u""}},
      {"no address, player running", {u"W", u"", u"", 2}, false, {true, true}, {LaunchAction::NoAddress, u"", u""}},
      {"blank address, player idle", {u"W", u"", u"  ", 2}, false, {true, false}, {LaunchAction::NoAddress, u"", u""}},
      {"relative address, player running", {u"W", u"", u"webgames/p.html", 2}, false, {true, true},
       {LaunchAction::SendToPlayer, u"", u"http://portal.example/webgames/p.html"}},
      {"local file to the player", {u"W", u"", u"file:///C:/windows/win.ini", 2}, false, {true, false},
       {LaunchAction::RefusedAddress, u"", u""}},
      {"local file with url_Pellgame to IE", {u"W", u"", u"file:///C:/windows/win.ini?url_Pellgame", 2}, false,
       {true, true}, {LaunchAction::RefusedAddress, u"", u""}},
      {"share to a running player", {u"W", u"", u"\\\\host\\share\\game.html", 2}, false, {true, true},
       {LaunchAction::RefusedAddress, u"", u""}},
      // Each program receives exactly one address: what would end it or start
      // another argument is percent-encoded.
      {"quote to IE", {u"W", u"", u"http://g/q.html\" -k \"url_Pellgame", 2}, false, {true, true},
       {LaunchAction::StartProcess,
        u"\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" http://g/q.html%22%20-k%20%22url_Pellgame", u""}},
      {"blank to IE", {u"W", u"", u"http://g/x.html file:///C:/windows/win.ini url_Pellgame", 2}, false, {true, true},
       {LaunchAction::StartProcess,
        u"\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" http://g/x.html%20file:///C:/windows/win.ini%20url_Pellgame",
        u""}},
      {"blank to an idle player", {u"W", u"", u"http://g/a b.html", 2}, false, {true, false},
       {LaunchAction::StartProcess, u"\"C:\\Program Files\\Zuvo\\Pondrix.exe\" http://g/a%20b.html", u""}},
      {"tab and quote to a running player", {u"W", u"", u"http://g/a\tb\"c", 2}, false, {true, true},
       {LaunchAction::SendToPlayer, u"", u"http://g/a%09b%22c"}},
      {"encoded quote stays", {u"W", u"", u"http://g/q.html%22x%20y?url_Pellgame", 2}, false, {true, true},
       {LaunchAction::StartProcess,
        u"\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" http://g/q.html%22x%20y?url_Pellgame", u""}},
      {"chinese stays", {u"W", u"", u"http://g/游戏.html?名=甲", 2}, false, {true, false},
       {LaunchAction::StartProcess, u"\"C:\\Program Files\\Zuvo\\Pondrix.exe\" http://g/游戏.html?名=甲", u""}},
      {"control character refused", {u"W", u"", u"http://g/a\001z", 2}, false, {true, true},
       {LaunchAction::RefusedAddress, u"", u""}},
  };
  // The plan is compared as a whole: kind, commandLine and ddeText must all match.
  for (const auto& c : cases) EXPECT_EQ(LaunchPlan(c.row, c.tab, c.player, dir, kBase), c.want) << c.what;
}

// Only http and https addresses pass, with the scheme in any letter case. Surrounding blanks and
// tabs are trimmed first. A relative address is appended to the base even when it starts with a
// slash. UNC paths, drive paths, other schemes, http forms without a proper host, an embedded
// newline and the empty string all give nullopt.
TEST(LaunchDecision, OnlyWebAddressesAreHandedOn) {
  struct Case {
    std::u16string stored;
    std::optional<std::u16string> handed;  // nullopt: refused
  };
  const Case cases[] = {
      {u"http://g.example/play.html", u"http://g.example/play.html"},
      {u"https://g.example/play.html?a=1#x", u"https://g.example/play.html?a=1#x"},
      {u"HTTP://G.example/p", u"HTTP://G.example/p"},
      {u"HtTpS://g.example/p", u"HtTpS://g.example/p"},
      {u"  http://g.example/p \t", u"http://g.example/p"},
      {u"webgames/p.html", u"http://portal.example/webgames/p.html"},
      {u"/webgames/p.html", u"http://portal.example//webgames/p.html"},
      {u"file:///C:/windows/win.ini", std::nullopt},
      {u"FILE:///C:/windows/win.ini", std::nullopt},
      {u"File://host/share/x.html", std::nullopt},
      {u"\\\\host\\share\\x.html", std::nullopt},
      {u"//host/share/x.html", std::nullopt},
      {u"\\/host/x", std::nullopt},
      {u"/\\host\\x", std::nullopt},
      {u"\\windows\\win.ini", std::nullopt},
      {u"C:\\windows\\win.ini", std::nullopt},
      {u"c:/windows/win.ini", std::nullopt},
      {u"javascript:alert(1)", std::nullopt},
      {u"JavaScript:alert('http://x')", std::nullopt},
      {u"res://ieframe.dll/navcancl.htm", std::nullopt},
      {u"Res://shdoclc.dll/x", std::nullopt},
      {u"mk:@MSITStore:C:\\x.chm::/a.htm", std::nullopt},
      {u"about:blank", std::nullopt},
      {u"ftp://host/x", std::nullopt},
      {u"http:\\\\host\\share", std::nullopt},
      {u"http:///C:/windows/win.ini", std::nullopt},
      {u"http://\\host\\share", std::nullopt},
      {u"http:/host/x", std::nullopt},
      {u"http://g.example/a\nfile:///c:/x", std::nullopt},
      {u"", std::nullopt},
  };
  // Each stored address is printed as UTF-8 so a failing case can be identified.
  for (const Case& c : cases) {
    EXPECT_EQ(WebGameAddress(c.stored, kBase), c.handed) << zuvo::Utf16ToUtf8(c.stored);
  }
  // A base that is not a web address makes every relative address refused.
  EXPECT_EQ(WebGameAddress(u"webgames/p.html", u"C:\\portal\\"), std::nullopt);
}
