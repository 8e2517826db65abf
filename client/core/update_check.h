#pragma once
// The update check's reading of the maker's update page: the page source is
// reduced to plain text, field 0 (before "|") is the newest version, compared
// with this client's 3.0.
#include <cstdint>
#include <optional>
#include <string>

namespace zuvo::client {

inline constexpr double kClientVersion = 3.0;

// Removes "<", ">", "/", "HEAD", "BODY", "HTML" (this case only), LF, CR, TAB
// and blanks, in that order.
std::u16string ReduceReply(std::u16string_view outerHtml);

// Characters (UTF-16 units) of a text.
std::int32_t Lenstr(std::u16string_view text);

// Optional sign, digits, optional "." and digits; the same under every locale.
std::optional<double> ParseDecimal(std::u16string_view text);

struct UpdateOutcome {
  enum Version { NoVersion, UpToDate, NeedUpdate } version = NoVersion;
  bool connectionFailed = false;  // "服务器连接失败！"
  bool operator==(const UpdateOutcome&) const = default;
};

// reduced: the reduced reply; navigationFailed: the page could not be loaded.
UpdateOutcome EvaluateUpdateReply(std::u16string_view reduced, bool navigationFailed = false);

inline constexpr std::u16string_view kUpToDateText = u"您当前是最新版本！";
inline constexpr std::u16string_view kNeedUpdateText = u"您好，您的软件需要更新！";
inline constexpr std::u16string_view kConnectionFailedText = u"服务器连接失败！";

}  // namespace zuvo::client
