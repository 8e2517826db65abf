/*
 * A table of names with the answer IsSafeFileName must give. Refused are path separators and ".."
 * escapes, colons, wildcard, quote, pipe, angle and control characters, DOS device names (also
 * with an extension, a space before the dot, or a superscript digit one to three after COM and
 * LPT), a trailing dot or space, "." and "..", the empty name, and names longer than
 * kMaxSafeFileNameLength. Lookalikes such as com10, console, CONIN and conin$x, and COM followed
 * by other superscript digits, pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuvo/safe_file_name.h"
#include "zuvo/utf.h"

namespace zuvo {
namespace {

struct NameCase {
  std::u16string name;
  bool safe;
};

TEST(SafeFileName, AcceptsPlainNamesAndRefusesEscapesAndDevices) {
  const NameCase cases[] = {
      {u"方块消除", true},
      {u"Space Rocks", true},
      {u"tom's game", true},
      {u"a&b#c", true},
      {u"com10", true},
      {u"console", true},
      {u"nullify.jpg", true},
      {u"..\\..\\evil", false},
      {u"../../evil", false},
      {u"sub\\name", false},
      {u"a:b", false},
      {u"C:evil", false},
      {u"x*y", false},
      {u"why?", false},
      {u"say \"hi\"", false},
      {u"a|b", false},
      {u"<b>", false},
      {u"tab\there", false},
      {u"CON", false},
      {u"con", false},
      {u"con .txt", false},
      {u"nul .txt", false},
      {u"Nul.jpg", false},
      {u"aux", false},
      {u"PRN.x.y", false},
      {u"COM1", false},
      {u"lpt9", false},
      {u"lpt1 .log", false},
      {u"CONIN$", false},
      {u"conout$", false},
      {u"CONOUT$.jpg", false},
      {u"conin$ .txt", false},
      {u"CONIN", true},
      {u"conin$x", true},
      {u"COM\u00B9", false},
      {u"com\u00B2", false},
      {u"COM\u00B3.swf", false},
      {u"LPT\u00B9", false},
      {u"lpt\u00B2", false},
      {u"LPT\u00B3 .log", false},
      {u"COM\u2074", true},
      {u"COM\u2070", true},
      {u"name.", false},
      {u"name ", false},
      {u".", false},
      {u"..", false},
      {u"", false},
      {std::u16string(kMaxSafeFileNameLength, u'x'), true},
      {std::u16string(kMaxSafeFileNameLength + 1, u'x'), false},
  };
  // The name is streamed as UTF-8 so a failing case reads as text.
  for (const auto& c : cases) EXPECT_EQ(IsSafeFileName(c.name), c.safe) << Utf16ToUtf8(c.name);
}

}  // namespace
}  // namespace zuvo
