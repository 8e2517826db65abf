#include "client/core/launch_decision.h"

#include "zuvo/utf.h"

namespace zuvo::client {

std::u16string QuoteArg(std::u16string_view path) {
  std::u16string s = u"\"";
  s += path;
  s += u"\"";
  return s;
}

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The scheme before the first ":", when the address starts with one
// (a letter, then letters, digits, "+", "-" or "."); a drive letter counts.
std::optional<std::u16string_view> SchemeOf(std::u16string_view address) {
  if (address.empty() || !IsAsciiLetter(address[0])) return std::nullopt;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const char16_t c = address[i];
    if (c == u':') return address.substr(0, i);
    if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return std::nullopt;
  }
  return std::nullopt;
}

bool IsWebAddress(std::u16string_view address) {
  const std::optional<std::u16string_view> scheme = SchemeOf(address);
  if (!scheme) return false;
  const std::u16string lowered = zuvo::AsciiLowered(*scheme);
  if (lowered != u"http" && lowered != u"https") return false;
  const std::u16string_view rest = address.substr(scheme->size() + 1);
  return rest.size() > 2 && rest.starts_with(u"//") && rest[2] != u'/' && rest[2] != u'\\';
}

// Blanks, quotes and tabs would end the address on a command line and start
// another argument (a switch, a second address); percent-encoded, each
// program receives exactly one address. An escape already in the address
// ("%22") stays as it is.
std::u16string CommandLineSafe(std::u16string_view address) {
  std::u16string out;
  out.reserve(address.size());
  for (char16_t c : address) {
    if (c == u' ') out += u"%20";
    else if (c == u'"') out += u"%22";
    else if (c == u'\t') out += u"%09";
    else out += c;
  }
  return out;
}

}  // namespace

std::optional<std::u16string> WebGameAddress(std::u16string_view stored, std::u16string_view siteBase) {
  const std::size_t first = stored.find_first_not_of(u" \t");
  if (first == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view address = stored.substr(first, stored.find_last_not_of(u" \t") - first + 1);
  for (char16_t c : address) {
    if ((c < 0x20 && c != u'\t') || c == 0x7F) return std::nullopt;
  }
  std::u16string resolved;
  if (SchemeOf(address)) {
    resolved = address;
  } else {
    // A network path ("\\host\share", "//host/x") is never relative to the portal.
    if (address.starts_with(u"\\") || address.starts_with(u"//") || address.starts_with(u"/\\") ||
        address.starts_with(u"\\/"))
      return std::nullopt;
    resolved = std::u16string(siteBase) + std::u16string(address);
  }
  if (!IsWebAddress(resolved)) return std::nullopt;
  return CommandLineSafe(resolved);
}

LaunchAction LaunchPlan(const LaunchRow& row, bool tabOpen, const PlayerState& player, std::u16string_view appDir,
                        std::u16string_view siteBase) {
  LaunchAction a;
  if (row.type == 1) {
    a.kind = tabOpen ? LaunchAction::SelectTab : LaunchAction::OpenFlashTab;
    return a;
  }
  // The player would only show its wrong-start message for an empty address.
  if (row.webUrl.find_first_not_of(u" \t") == std::u16string::npos) {
    a.kind = LaunchAction::NoAddress;
    return a;
  }
  const std::optional<std::u16string> web = WebGameAddress(row.webUrl, siteBase);
  if (!web) {
    a.kind = LaunchAction::RefusedAddress;
    return a;
  }
  const std::u16string& url = *web;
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
