// documentElement.outerHTML goldens, and the reduction the product's login,
// registration and update pages apply to it.
#include <gtest/gtest.h>

#include "platform/browser/core/outer_html.h"
#include "platform/browser/core/page_document.h"
#include "platform/browser/core/tree_builder.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

// What the callers do with the outer HTML (login, registration, update).
std::u16string Reduce(std::u16string text) {
  // Each piece is erased everywhere, in list order and case-sensitively, so lowercase "html" and
  // other tag names such as PRE survive as letters. Example: the golden for "0" reduces to just
  // "0".
  for (std::u16string_view piece : {u"<", u">", u"/", u"HEAD", u"BODY", u"HTML", u"\n", u"\r", u"\t", u" "}) {
    for (std::size_t at; (at = text.find(piece)) != std::u16string::npos;) text.erase(at, piece.size());
  }
  return text;
}

// Parses with a fixed base URL and returns the document element's outer HTML as UTF-8.
std::string Outer(std::string_view markup, std::string_view contentType = "text/html") {
  auto document = BuildDocument(markup, contentType, u"http://127.0.0.1/x");
  return Utf16ToUtf8(DocumentOuterHtml(*document));
}

// Bare text gets the HTML, HEAD and BODY wrappers, with a CRLF between head and body, and leading
// blanks are dropped while trailing ones stay. Tags are upper-cased and attribute values
// double-quoted, with inner quotes as &quot;. Entities stay escaped, a leading script moves into
// HEAD, and a valueless attribute stays bare.
TEST(OuterHtmlTest, Goldens) {
  struct Case { const char* reply; const char* outer; };
  const Case cases[] = {
      {"0", "<HTML><HEAD></HEAD>\r\n<BODY>0</BODY></HTML>"},
      {"  0\r\n", "<HTML><HEAD></HEAD>\r\n<BODY>0\r\n</BODY></HTML>"},
      {"", "<HTML><HEAD></HEAD>\r\n<BODY></BODY></HTML>"},
      {"<html><head><title>T</title></head><body bgcolor=#fff>Hi</body></html>",
       "<HTML><HEAD><TITLE>T</TITLE></HEAD>\r\n<BODY bgcolor=\"#fff\">Hi</BODY></HTML>"},
      {"<p class=x>a &amp; b &lt; c</p>", "<HTML><HEAD></HEAD>\r\n<BODY><P class=\"x\">a &amp; b &lt; c</P></BODY></HTML>"},
      {"<a href='a?b=1&amp;c=\"2\"'>x</a>",
       "<HTML><HEAD></HEAD>\r\n<BODY><A href=\"a?b=1&amp;c=&quot;2&quot;\">x</A></BODY></HTML>"},
      {"<script>if(a<b)x();</script>用户名错误", "<HTML><HEAD><SCRIPT>if(a<b)x();</SCRIPT></HEAD>\r\n<BODY>用户名错误</BODY></HTML>"},
      {"a<br>b<!-- c -->", "<HTML><HEAD></HEAD>\r\n<BODY>a<BR>b<!-- c --></BODY></HTML>"},
      {"<input disabled>x&nbsp;y", "<HTML><HEAD></HEAD>\r\n<BODY><INPUT disabled>x&nbsp;y</BODY></HTML>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outer(c.reply), c.outer) << c.reply;
}

// Each reply must reduce to exactly its payload. Blanks inside text are removed as well, which is
// why the lowercase line loses its spaces.
TEST(OuterHtmlTest, PortalRepliesReduceAsTheCallersExpect) {
  struct Case { const char* reply; const char* contentType; const char* reduced; };
  const Case cases[] = {
      {"0", "text/html", "0"},
      {"\n 0 \n", "text/html; charset=utf-8", "0"},
      {"3.1|notes", "text/html", "3.1|notes"},
      {"<html><body>用户名或密码错误</body></html>", "text/html", "用户名或密码错误"},
      {"lower html stays", "text/html", "lowerhtmlstays"},
      // A plain-text reply is shown as <PRE>, which the reduction keeps.
      {"0", "text/plain", "PRE0PRE"},
  };
  for (const auto& c : cases) {
    auto document = BuildDocument(c.reply, c.contentType, u"http://h/");
    EXPECT_EQ(Utf16ToUtf8(Reduce(DocumentOuterHtml(*document))), c.reduced) << c.reply;
  }
}

// Two HTTP statuses and one non-HTTP code; each error page must outlast the reduction with over a
// thousand characters and carry a title.
TEST(OuterHtmlTest, ErrorPageReducesToMoreThanAThousandCharacters) {
  for (int status : {404, 500, static_cast<int>(0x800C0004u)}) {
    auto document = BuildErrorDocument(u"http://127.0.0.1:8765/missing.html", status);
    std::u16string reduced = Reduce(DocumentOuterHtml(*document));
    EXPECT_GT(reduced.size(), 1000u) << status;
    EXPECT_FALSE(document->Title().empty());
  }
}

}  // namespace
}  // namespace zuvo::browser
