#include "client/core/launch_decision.h"

namespace zuvo::client {

std::u16string QuoteArg(std::u16string_view path) {
  std::u16string s = u"\"";
  s += path;
  s += u"\"";
  return s;
}

LaunchAction LaunchPlan(const LaunchRow& row, bool tabOpen, const PlayerState& player, std::u16string_view appDir) {
  LaunchAction a;
  if (row.type == 1) {
    a.kind = tabOpen ? LaunchAction::SelectTab : LaunchAction::OpenFlashTab;
    return a;
  }
  const std::u16string& url = row.webUrl;
  // The player would only show its wrong-start message for an empty address.
  if (url.find_first_not_of(u" \t") == std::u16string::npos) {
    a.kind = LaunchAction::NoAddress;
    return a;
  }
  if (url.find(u"url_Pellgame") != std::u16string::npos) {
    a.kind = LaunchAction::StartProcess;
    a.commandLine = QuoteArg(kIexplorePath) + u" " + url;
    return a;
  }
  if (!player.exeExists) {
    a.kind = LaunchAction::PlayerMissing;
    return a;
  }
  if (player.running) {
    a.kind = LaunchAction::SendToPlayer;
    a.ddeText = url;
    return a;
  }
  std::u16string exe(appDir);
  exe += kPlayerExeName;
  a.kind = LaunchAction::StartProcess;
  a.commandLine = QuoteArg(exe) + u" " + url;
  return a;
}

}  // namespace zuvo::client
