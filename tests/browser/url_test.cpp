/*
 * Checks the URL helpers of the browser core, covering: resolving references against a base;
 * turning file URLs and drive paths into Windows paths; percent-encoding a typed address for a
 * request; and reading the scheme, trimming and taking the last path segment. The references are
 * relative, root, query-only, fragment, scheme-relative, javascript and absolute, and the bases
 * are http, file and Windows-path. Each call takes and returns UTF-16, while the expectations are
 * UTF-8 literals converted through the two helpers.
 */
#include <gtest/gtest.h>

#include "platform/browser/core/url.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }
std::u16string U16(std::string_view s) { return Utf8ToUtf16(s); }

TEST(UrlTest, Resolve) {
  struct Case { const char* base; const char* href; const char* resolved; };
  // Resolving replaces only the last segment of the base path, so doubled slashes in the base
  // survive. A base with no path gains "/". A javascript: href comes back unchanged, and
  // surrounding blanks are trimmed. A drive-path base resolves with backslashes, with ".."
  // removing one directory.
  const Case cases[] = {
      {"http://h:8765/tarnel/html/hot/rank.htm", "game.htm", "http://h:8765/tarnel/html/hot/game.htm"},
      {"http://h:8765/tarnel/html/hot/rank.htm", "../a/b.htm?x=1", "http://h:8765/tarnel/html/a/b.htm?x=1"},
      {"http://h:8765/tarnel/html/hot/rank.htm", "/root.htm", "http://h:8765/root.htm"},
      {"http://h:8765/a/b.htm?q=1", "?q=2", "http://h:8765/a/b.htm?q=2"},
      {"http://h:8765/a/b.htm", "#top", "http://h:8765/a/b.htm#top"},
      {"http://h:8765//tarnel//x.htm", "y.htm", "http://h:8765//tarnel//y.htm"},
      {"http://h:8765", "x.htm", "http://h:8765/x.htm"},
      {"http://h/a/", "//other/p", "http://other/p"},
      {"http://h/a/", "javascript:CALL_API('a','b')", "javascript:CALL_API('a','b')"},
      {"http://h/a/", "  http://x/  ", "http://x/"},
      {"C:\\game\\page.htm", "img/a.png", "C:\\game\\img\\a.png"},
      {"C:\\game\\sub\\page.htm", "../a.png", "C:\\game\\a.png"},
      {"file:///C:/game/page.htm", "a.png", "file:///C:/game/a.png"},
      {"http://h/中文/页.htm", "图.jpg", "http://h/中文/图.jpg"},
  };
  // The streamed base and href identify the failing pair.
  for (const auto& c : cases) EXPECT_EQ(U8(ResolveUrl(U16(c.base), U16(c.href))), c.resolved) << c.base << " + " << c.href;
}

TEST(UrlTest, LocalPaths) {
  EXPECT_EQ(U8(LocalPathFromUrl(u"C:\\a\\b.htm")), "C:\\a\\b.htm");
  EXPECT_EQ(U8(LocalPathFromUrl(u"C:/a/b.htm")), "C:\\a\\b.htm");
  // Escapes such as %20 and UTF-8 byte sequences are decoded and slashes become backslashes. A
  // file URL with a host becomes a UNC path, and non-file schemes give an empty string.
  EXPECT_EQ(U8(LocalPathFromUrl(u"file:///C:/a%20b/%E4%B8%AD.htm")), "C:\\a b\\中.htm");
  EXPECT_EQ(U8(LocalPathFromUrl(u"file://server/share/x.htm")), "\\\\server\\share\\x.htm");
  EXPECT_EQ(LocalPathFromUrl(u"http://h/x"), u"");
  EXPECT_EQ(LocalPathFromUrl(u"about:blank"), u"");
}

TEST(UrlTest, EncodeForRequest) {
  // The blank and the Chinese characters are percent-encoded as UTF-8, the fragment is dropped and
  // the doubled slash is kept. The second call shows that an existing "%20" is not encoded again
  // and that "&" and "=" stay as they are.
  EXPECT_EQ(U8(EncodeUrlForRequest(U16("http://h//tarnel/php/search.php?keyword=中 文#frag"))),
            "http://h//tarnel/php/search.php?keyword=%E4%B8%AD%20%E6%96%87");
  EXPECT_EQ(U8(EncodeUrlForRequest(u"http://h/a%20b?x=1&y=2")), "http://h/a%20b?x=1&y=2");
}

TEST(UrlTest, SchemesAndSegments) {
  EXPECT_EQ(UrlScheme(u"JavaScript:x"), u"javascript");
  // A one-letter scheme such as "C:" yields no scheme, so drive paths are not taken for URLs.
  // IsJavascriptUrl accepts a leading blank, and LastPathSegment stops at the query even when the
  // query holds a "/".
  EXPECT_EQ(UrlScheme(u"C:\\x"), u"");
  EXPECT_TRUE(IsJavascriptUrl(u" javascript:CALL_API('a')"));
  EXPECT_EQ(TrimUrl(u"about:blank "), u"about:blank");
  EXPECT_EQ(LastPathSegment(u"http://h/a/b.png?x=/y"), u"b.png");
}

}  // namespace
}  // namespace zuvo::browser
