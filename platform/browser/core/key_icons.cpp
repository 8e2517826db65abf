/*
 * Looks up the key-help sprite icons that an element's class attribute names. ForEachClass splits
 * the attribute into tokens and passes each one to a visitor, which can stop the walk by returning
 * true. HasClass and FindKeyIcon are both built on it. FindKeyIcon scans kIcons for each token, so
 * the first matching token in the attribute wins, not the first entry in the table.
 */
#include "platform/browser/core/key_icons.h"

namespace zuvo::browser {
namespace {

// Searched linearly for every class token; the first entry whose className equals the token is
// returned.
constexpr KeyIcon kIcons[] = {
    {u"ico_c_mouseleft", 18, 30, 0, 2},    {u"ico_c_mousescroll", 18, 30, 0, -33}, {u"ico_c_mousemove", 23, 30, 0, -68},
    {u"ico_c_drag", 23, 30, 0, -103},      {u"ico_c_alt", 38, 30, 0, -136},        {u"ico_c_enter", 47, 30, 0, -168},
    {u"ico_c_shift", 47, 30, 0, -200},     {u"ico_c_ctrl", 38, 30, 0, -232},       {u"ico_c_tab", 38, 30, 0, -264},
    {u"ico_c_end", 38, 30, 0, -296},       {u"ico_c_space", 77, 30, 0, -328},      {u"ico_c_left", 24, 30, 0, -360},
    {u"ico_c_right", 24, 30, 0, -392},     {u"ico_c_up", 24, 30, 0, -424},         {u"ico_c_rada", 24, 30, 0, -456},
    {u"ico_c_lr", 49, 30, 0, -488},        {u"ico_c_ud", 49, 30, 0, -520},         {u"ico_c_wasd", 52, 30, 0, -588},
    {u"ico_c_arrows", 52, 30, 0, -628},    {u"ico_full", 24, 30, 0, -674},
};

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Runs of HTML whitespace separate tokens, so leading, trailing or repeated blanks produce no
// empty tokens, and an empty attribute visits nothing.
template <typename F>
void ForEachClass(std::u16string_view classes, F&& visit) {
  std::size_t i = 0;
  while (i < classes.size()) {
    while (i < classes.size() && IsSpace(classes[i])) ++i;
    std::size_t start = i;
    while (i < classes.size() && !IsSpace(classes[i])) ++i;
    if (i > start && visit(classes.substr(start, i - start))) return;
  }
}

}  // namespace

bool HasClass(std::u16string_view classAttribute, std::u16string_view name) {
  bool found = false;
  // The lambda returns the comparison, so the walk stops at the first match with found true; if
  // nothing matches, found ends false.
  ForEachClass(classAttribute, [&](std::u16string_view c) { return found = (c == name); });
  return found;
}

std::optional<KeyIcon> FindKeyIcon(std::u16string_view classAttribute) {
  std::optional<KeyIcon> icon;
  // Example: "a ico_c_left b" visits "a" (no entry, go on), then "ico_c_left" (match, stop), so
  // "b" is never checked.
  ForEachClass(classAttribute, [&](std::u16string_view c) {
    for (const auto& candidate : kIcons) {
      if (candidate.className == c) {
        icon = candidate;
        return true;
      }
    }
    return false;
  });
  return icon;
}

}  // namespace zuvo::browser
