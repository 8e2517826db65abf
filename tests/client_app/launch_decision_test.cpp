#include "client/core/launch_decision.h"

#include <gtest/gtest.h>

using namespace zuvo::client;

TEST(LaunchDecision, Table) {
  const std::u16string dir = u"C:\\Program Files\\Zuvo\\";
  struct Case { const char* what; LaunchRow row; bool tab; PlayerState player; LaunchAction want; };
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
  };
  for (const auto& c : cases) EXPECT_EQ(LaunchPlan(c.row, c.tab, c.player, dir), c.want) << c.what;
}
