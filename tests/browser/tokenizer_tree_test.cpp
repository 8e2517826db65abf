// HTML tokenizer and tree builder on the malformed markup real pages carry.
#include <gtest/gtest.h>

#include "platform/browser/core/html_entities.h"
#include "platform/browser/core/html_tokenizer.h"
#include "platform/browser/core/outer_html.h"
#include "platform/browser/core/page_document.h"
#include "platform/browser/core/tree_builder.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

// These helpers convert between the UTF-8 literals that the cases are written in and the UTF-16
// strings that the tokenizer and tree builder work on. This lets every expectation stay a plain
// char string.
std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }
std::u16string U16(std::string_view s) { return Utf8ToUtf16(s); }

// Parses a whole document and joins the serialized children of the body only. Expectations
// therefore show the repaired body content without the HTML, HEAD and BODY wrappers the builder
// adds.
std::string BodyHtml(std::string_view markup) {
  auto document = ParseHtml(U16(markup));
  std::string out;
  for (const auto& child : document->Body()->children) out += U8(OuterHtml(*child));
  return out;
}

TEST(EntitiesTest, DecodesTheReferencesBrowsersDecode) {
  struct Case { const char* in; const char* text; const char* attribute; };
  // Each input is decoded twice: once as text and once as an attribute value. "&copy=2" shows
  // where the two modes differ. In text the semicolon-less legacy name still decodes to ©, but in
  // an attribute a name without ";" followed by "=" is left as written. Code point 0 and a lone
  // surrogate both become U+FFFD. 128 lands in the 0x80–0x9F range, which the HTML standard
  // remaps, here to the euro sign.
  const Case cases[] = {
      {"a &amp; b", "a & b", "a & b"},
      {"&lt;p&gt;", "<p>", "<p>"},
      {"&#20013;&#x6587;", "中文", "中文"},
      {"&#X4E2D;", "中", "中"},
      {"x&nbsp;y", "x\u00a0y", "x\u00a0y"},
      {"&amp", "&", "&"},                      // legacy form without ";"
      {"?a=1&copy=2", "?a=1\u00a9=2", "?a=1&copy=2"},  // attributes keep query strings
      {"&bogus; &", "&bogus; &", "&bogus; &"},
      {"&#0;&#xD800;", "\ufffd\ufffd", "\ufffd\ufffd"},
      {"&#128;", "\u20ac", "\u20ac"},
      {"&#x1F600;", "\U0001F600", "\U0001F600"},
  };
  for (const auto& c : cases) {
    // The false flag selects text mode and true selects attribute mode. The streamed c.in names
    // the failing input in the message.
    EXPECT_EQ(U8(DecodeEntities(U16(c.in), false)), c.text) << c.in;
    EXPECT_EQ(U8(DecodeEntities(U16(c.in), true)), c.attribute) << c.in;
  }
}

TEST(TokenizerTest, AttributesQuotedUnquotedAndBare) {
  // Names are lowercased while sourceName keeps the spelling from the source. The tag covers
  // unquoted, single-quoted and double-quoted values, a bare attribute that gets an empty value,
  // and blanks around "=". Three tokens result: the start tag, the text "x" and the end tag.
  auto tokens = Tokenize(u"<A HREF=page.htm target='_blank' Type=\"8\" checked data-x = \"1 2\">x</a>");
  ASSERT_EQ(tokens.size(), 3u);
  const Token& a = tokens[0];
  EXPECT_EQ(a.kind, TokenKind::kStartTag);
  EXPECT_EQ(a.name, u"a");
  ASSERT_EQ(a.attributes.size(), 5u);
  EXPECT_EQ(a.attributes[0].name, u"href");
  EXPECT_EQ(a.attributes[0].sourceName, u"HREF");
  EXPECT_EQ(a.attributes[0].value, u"page.htm");
  EXPECT_EQ(a.attributes[1].value, u"_blank");
  EXPECT_EQ(a.attributes[2].name, u"type");
  EXPECT_EQ(a.attributes[2].value, u"8");
  EXPECT_EQ(a.attributes[3].name, u"checked");
  EXPECT_EQ(a.attributes[3].value, u"");
  EXPECT_EQ(a.attributes[4].value, u"1 2");
  EXPECT_EQ(tokens[2].kind, TokenKind::kEndTag);
}

TEST(TokenizerTest, DuplicateAttributeFirstWins) {
  // The second attribute differs only in letter case, so it becomes a duplicate after lowercasing
  // and only the first value is kept.
  auto tokens = Tokenize(u"<a href=1 HREF=2>");
  ASSERT_EQ(tokens.size(), 1u);
  ASSERT_EQ(tokens[0].attributes.size(), 1u);
  EXPECT_EQ(tokens[0].attributes[0].value, u"1");
}

TEST(TokenizerTest, RawTextIsNotMarkup) {
  // Inside script, "<b", ">" and "</p>" do not end the raw text; only "</script>" does. That gives
  // six tokens: script start, its text, script end, title start, title text and title end. Title
  // text has its references decoded, while the script text is kept as written.
  auto tokens = Tokenize(u"<script>if (a<b && c>d) x='</p>';</script><title>A &amp; B</title>");
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[1].data, u"if (a<b && c>d) x='</p>';");
  EXPECT_EQ(tokens[2].kind, TokenKind::kEndTag);
  EXPECT_EQ(tokens[4].data, u"A & B");  // title decodes references
}

TEST(TokenizerTest, CommentsDoctypeAndStrayLessThan) {
  // A "<" followed by a blank or a digit opens no tag, so it stays in the text. "<?xml x?>" is
  // turned into a comment token, for four tokens in all.
  auto tokens = Tokenize(u"<!DOCTYPE html><!-- a <b> --> 1 < 2 <3 <?xml x?>");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].kind, TokenKind::kDoctype);
  EXPECT_EQ(tokens[1].kind, TokenKind::kComment);
  EXPECT_EQ(tokens[1].data, u" a <b> ");
  EXPECT_EQ(tokens[2].kind, TokenKind::kText);
  EXPECT_EQ(tokens[2].data, u" 1 < 2 <3 ");
  EXPECT_EQ(tokens[3].kind, TokenKind::kComment);
}

TEST(TokenizerTest, TagCutOffAtEndIsDropped) {
  // An unfinished tag at the end of input produces no token, and the text before it is still
  // emitted.
  auto tokens = Tokenize(u"text<a href=\"x");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].data, u"text");
}

TEST(TokenizerTest, UnterminatedCommentRunsToEnd) {
  // A comment without "-->" takes everything after "<!--" up to the end of input, including markup
  // such as "<p>".
  auto tokens = Tokenize(u"a<!-- never closed <p>");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1].kind, TokenKind::kComment);
  EXPECT_EQ(tokens[1].data, u" never closed <p>");
}

TEST(TreeBuilderTest, RepairsLikeABrowser) {
  // The cases cover these repairs: p and li closed implicitly, misnested b/i, stray end tags
  // dropped, and "</br>" read as a line break. Also covered: a second a closing the first, implied
  // table rows and cells, h1 closed by h2, open elements closed at the end, and void elements with
  // no end tag. The serializer writes tag names in upper case, attribute names in lower case and
  // values in double quotes.
  struct Case { const char* markup; const char* body; };
  const Case cases[] = {
      {"<p>one<p>two", "<P>one</P><P>two</P>"},
      {"<ul><li>a<li>b</ul>after", "<UL><LI>a</LI><LI>b</LI></UL>after"},
      {"<b>bold <i>both</b> text", "<B>bold <I>both</I></B> text"},
      {"</div>stray</span>", "stray"},
      {"<p>para<div>block</div>", "<P>para</P><DIV>block</DIV>"},
      {"<a href=1>one<a href=2>two</a>", "<A href=\"1\">one</A><A href=\"2\">two</A>"},
      {"line<br>next</br>end", "line<BR>next<BR>end"},
      {"<table><tr><td>1<td>2<tr><td>3</table>", "<TABLE><TR><TD>1</TD><TD>2</TD></TR><TR><TD>3</TD></TR></TABLE>"},
      {"<h1>A<h2>B", "<H1>A</H1><H2>B</H2>"},
      {"<div>open", "<DIV>open</DIV>"},
      {"<img src=a.png><br/>", "<IMG src=\"a.png\"><BR>"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyHtml(c.markup), c.body) << c.markup;
}

TEST(TreeBuilderTest, HeadElementsGoToHeadUntilTheBodyStarts) {
  // The title and meta before any body content go to head. Once "<p>" starts the body, the later
  // title stays in the body, so head holds exactly two children and Title() reads the first title.
  auto document = ParseHtml(u"<title>T</title><meta charset=utf-8><p>x</p><title>late</title>");
  Node* head = document->Head();
  ASSERT_EQ(head->children.size(), 2u);
  EXPECT_TRUE(head->children[0]->IsElement(u"title"));
  EXPECT_TRUE(head->children[1]->IsElement(u"meta"));
  EXPECT_EQ(document->Title(), u"T");
}

TEST(TreeBuilderTest, ContentAfterBodyEndStaysInBody) {
  // Text after "</body></html>" is still appended to the body, so the body text is "ab".
  auto document = ParseHtml(u"<html><body>a</body></html>b");
  EXPECT_EQ(U8(TextContent(*document->Body())), "ab");
}

TEST(TreeBuilderTest, ChineseTextAndAttributesSurvive) {
  // The title's outer blanks are trimmed and the inner double blank collapses to one. The href
  // must keep Chinese characters, blanks, quotes and pipes unchanged, and CollectLinks pairs it
  // with the link text.
  auto document = ParseHtml(U16("<title> 找游戏  页面 </title><a href=\"javascript:CALL_API('WebTable','中文 名|t.jpg|http://x/')\">开始</a>"));
  EXPECT_EQ(U8(document->Title()), "找游戏 页面");
  auto links = CollectLinks(*document);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(U8(links[0].href), "javascript:CALL_API('WebTable','中文 名|t.jpg|http://x/')");
  EXPECT_EQ(U8(links[0].text), "开始");
}

// 100000 unclosed span elements nest as deep as the input allows. The test passes only if parsing
// and TextContent finish at that depth and return the single text run.
TEST(TreeBuilderTest, DeeplyNestedMarkupDoesNotOverflow) {
  std::u16string markup;
  for (int i = 0; i < 100000; ++i) markup += u"<span>";
  markup += u"deep";
  auto document = ParseHtml(markup);
  EXPECT_EQ(TextContent(*document->Body()), u"deep");
}

}  // namespace
}  // namespace zuvo::browser
