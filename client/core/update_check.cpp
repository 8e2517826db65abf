/*
 * Reads the update page: ReduceReply strips markup and whitespace, ParseDecimal reads the text
 * before "|" as a version, and EvaluateUpdateReply compares it with kClientVersion and flags a
 * failed connection.
 */
#include "client/core/update_check.h"

namespace zuvo::client {

namespace {
void RemoveAll(std::u16string& s, std::u16string_view what) {
  // The search resumes where the erase happened, so text before that point is not scanned again.
  for (size_t pos = s.find(what); pos != std::u16string::npos; pos = s.find(what, pos)) s.erase(pos, what.size());
}
}  // namespace

std::u16string ReduceReply(std::u16string_view outerHtml) {
  std::u16string s(outerHtml);
  // "/" is removed before the tag names, so "<HTML><BODY>3.1|x</BODY></HTML>" reduces to "3.1|x".
  for (std::u16string_view w : {u"<", u">", u"/", u"HEAD", u"BODY", u"HTML", u"\n", u"\r", u"\t", u" "}) RemoveAll(s, w);
  return s;
}

std::int32_t Lenstr(std::u16string_view text) { return static_cast<std::int32_t>(text.size()); }

std::optional<double> ParseDecimal(std::u16string_view t) {
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  double value = 0;
  size_t digits = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++digits) value = value * 10 + (t[i] - u'0');
  if (i < t.size() && t[i] == u'.') {
    ++i;
    double scale = 0.1;
    size_t fraction = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++fraction, scale /= 10) value += (t[i] - u'0') * scale;
    if (fraction == 0) return std::nullopt;
    digits += fraction;
  }
  if (digits == 0 || i != t.size()) return std::nullopt;
  return negative ? -value : value;
}

UpdateOutcome EvaluateUpdateReply(std::u16string_view reduced, bool navigationFailed) {
  UpdateOutcome out;
  const auto bar = reduced.find(u'|');
  const auto field0 = reduced.substr(0, bar);
  // Without a "|", field 0 is the whole text; "3.1" needs an update, while "3.0" is up to date.
  if (auto v = ParseDecimal(field0)) out.version = *v <= kClientVersion + 1e-9 ? UpdateOutcome::UpToDate : UpdateOutcome::NeedUpdate;
  // A reduced reply over 100 units is taken as failed, even when a version was read.
  out.connectionFailed = navigationFailed || Lenstr(reduced) > 100;
  return out;
}

}  // namespace zuvo::client
