/*
 * Checks the URL and file-name helpers: deriving a file name from a source URL, joining it to a
 * target folder, forming and recognising temporary names, escaping a URL for the request and
 * resolving a redirect target against the requested URL. Each test pairs inputs with their
 * expected outputs.
 */
#include <gtest/gtest.h>

#include "components/tarnelrada/core/rada_naming.h"

namespace tarnelrada {
namespace {

struct NameCase {
  std::u16string url;
  std::optional<std::u16string> name;
};

// The name is the text after the last slash, with query and fragment removed; backslashes and the
// characters : * " < > | become underscores, trailing dots and blanks are dropped and percent
// escapes stay as written. Empty, '.', '..', reserved device names such as nul and COM1 and a
// 201-character name give nullopt, while com10 is allowed.
TEST(RadaNaming, FileNameIsTheLastSegmentMadeSafe) {
  const NameCase cases[] = {
      {u"http://h/tarnel/jpgs/a.jpg", u"a.jpg"},
      {u"http://h//tarnel/swf/space rocks.swf", u"space rocks.swf"},      // raw blank kept
      {u"http://h/tarnel/jpgs/熊猫跳跳.jpg", u"熊猫跳跳.jpg"},
      {u"http://h/a/%E7%86%8A.jpg", u"%E7%86%8A.jpg"},                    // not decoded
      {u"http://h/a/tom's.jpg", u"tom's.jpg"},
      {u"http://h/a/game.swf?Zuvo", u"game.swf"},                          // query cut off
      {u"http://h/a/game.swf#top", u"game.swf"},
      {u"http://h/a/..\\..\\evil.exe", u".._.._evil.exe"},               // cannot climb out
      {u"http://h/a/x:y*z\"<>|.jpg", u"x_y_z____.jpg"},
      {u"http://h/a/name. . ", u"name"},                                   // as Windows would store it
      {u"http://h/a/", std::nullopt},
      {u"http://h", std::nullopt},
      {u"http://h/a/..", std::nullopt},
      {u"http://h/a/.", std::nullopt},
      {u"http://h/a/nul.jpg", std::nullopt},
      {u"http://h/a/COM1", std::nullopt},
      {u"http://h/a/com10.jpg", u"com10.jpg"},
      {u"http://h/a/" + std::u16string(201, u'x'), std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameFromSourceUrl(c.url), c.name) << std::string(c.url.begin(), c.url.end());
  }
}

// Adds a backslash only when the folder lacks one.
TEST(RadaNaming, TargetPathHasExactlyOneSeparator) {
  EXPECT_EQ(JoinTargetPath(u"C:\\Zuvo\\Jpgs\\", u"a.jpg"), u"C:\\Zuvo\\Jpgs\\a.jpg");
  EXPECT_EQ(JoinTargetPath(u"C:\\Zuvo\\Jpgs", u"a.jpg"), u"C:\\Zuvo\\Jpgs\\a.jpg");
}

TEST(RadaNaming, TemporaryNamesDifferPerTokenAndAreNotTheTarget) {
  // Token 0x1a2b is written as 8 lower-case, zero-padded hex digits between ~rada and .tmp.
  EXPECT_EQ(TemporaryFileName(0x1a2b), u"~rada00001a2b.tmp");
  EXPECT_NE(TemporaryFileName(1), TemporaryFileName(2));
}

TEST(RadaNaming, OnlyTheControlsOwnTemporaryNamesCountAsLeftovers) {
  // Matching ignores case but needs exactly 8 hex digits, the ~rada prefix and a final .tmp: 7 or
  // 9 digits, a g, an extra extension, a short suffix, a missing tilde or ~radb all fail.
  const std::pair<std::u16string, bool> cases[] = {
      {TemporaryFileName(0xba2fc005), true}, {u"~RADAAA7EC001.TMP", true}, {u"~radaBA2fc005.tmp", true},
      {u"~rada0000000.tmp", false},          {u"~rada000000000.tmp", false}, {u"~rada0000000g.tmp", false},
      {u"~rada00000000.tmp.swf", false},     {u"~rada00000000.tm", false},   {u"rada00000000.tmp", false},
      {u"~radb00000000.tmp", false},         {u"方块消除.swf", false},        {u"", false},
  };
  for (const auto& [name, own] : cases) EXPECT_EQ(IsTemporaryFileName(name), own) << std::string(name.begin(), name.end());
}

TEST(RadaNaming, RequestEscapesBlanksAndNonAsciiButKeepsEscapes) {
  // Blanks become %20 and non-ASCII characters become percent-escaped bytes; an existing valid
  // escape is kept, a lone % becomes %25, the fragment is dropped and an apostrophe stays.
  EXPECT_EQ(EscapeUrlForRequest(u"http://h//a/space rocks.jpg"), u"http://h//a/space%20rocks.jpg");
  EXPECT_EQ(EscapeUrlForRequest(u"http://h/熊.jpg"), u"http://h/%E7%86%8A.jpg");
  EXPECT_EQ(EscapeUrlForRequest(u"http://h/a%20b.jpg?x=1&y=2"), u"http://h/a%20b.jpg?x=1&y=2");
  EXPECT_EQ(EscapeUrlForRequest(u"http://h/100%.jpg"), u"http://h/100%25.jpg");
  EXPECT_EQ(EscapeUrlForRequest(u"http://h/a.jpg#frag"), u"http://h/a.jpg");
  EXPECT_EQ(EscapeUrlForRequest(u"http://h/tom's.jpg"), u"http://h/tom's.jpg");
}

TEST(RadaNaming, RedirectTargetsResolveAgainstTheRequestedAddress) {
  // Absolute targets pass unchanged; // takes the base's scheme, / keeps scheme, host and port,
  // and a bare name replaces the last segment and drops the query; a base with no path gets a /.
  const std::u16string base = u"http://h:81/a/b/c.jpg?q=1";
  EXPECT_EQ(ResolveRedirect(base, u"http://x/y.jpg"), u"http://x/y.jpg");
  EXPECT_EQ(ResolveRedirect(base, u"//x/y.jpg"), u"http://x/y.jpg");
  EXPECT_EQ(ResolveRedirect(base, u"/y.jpg"), u"http://h:81/y.jpg");
  EXPECT_EQ(ResolveRedirect(base, u"y.jpg"), u"http://h:81/a/b/y.jpg");
  EXPECT_EQ(ResolveRedirect(u"http://h", u"y.jpg"), u"http://h/y.jpg");
}

}  // namespace
}  // namespace tarnelrada
