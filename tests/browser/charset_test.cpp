// Character sets: declared by header or <meta>, then sniffed; GBK pages.
#include <gtest/gtest.h>

#include "platform/browser/core/charset.h"
#include "platform/browser/core/page_document.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

// "中文游戏" in GBK.
const std::string kGbkChinese = "\xD6\xD0\xCE\xC4\xD3\xCE\xCF\xB7";

// The charset parameter is matched without regard to case, and quotes are allowed. GB2312 and
// GB18030 both fold into kGbk, and iso-8859-1 into kWindows1252. A missing or unknown label gives
// kUnknown.
TEST(CharsetTest, LabelsAndContentTypes) {
  struct Case { const char* contentType; Charset charset; };
  const Case cases[] = {
      {"text/html; charset=utf-8", Charset::kUtf8},
      {"text/html;charset=\"GB2312\"", Charset::kGbk},
      {"text/html; Charset=gbk; foo=bar", Charset::kGbk},
      {"text/html; charset=GB18030", Charset::kGbk},
      {"text/html; charset=iso-8859-1", Charset::kWindows1252},
      {"text/html", Charset::kUnknown},
      {"text/html; charset=klingon", Charset::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetFromContentType(c.contentType), c.charset) << c.contentType;
}

// Both the charset form and the http-equiv content form count, with any case or quoting of the
// attribute.
TEST(CharsetTest, MetaDeclarations) {
  EXPECT_EQ(SniffMetaCharset("<html><head><meta charset=\"gbk\"></head>"), Charset::kGbk);
  EXPECT_EQ(SniffMetaCharset("<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=gb2312\">"), Charset::kGbk);
  EXPECT_EQ(SniffMetaCharset("<meta http-equiv='Content-Type' content='text/html; charset=UTF-8' />"), Charset::kUtf8);
  EXPECT_EQ(SniffMetaCharset("<body><meta charset=gbk>"), Charset::kUnknown);  // only the head counts
  EXPECT_EQ(SniffMetaCharset("<p>no meta</p>"), Charset::kUnknown);
}

// The header carries no charset, so the meta in the head must decide, and the title must come out
// as the Chinese text.
TEST(CharsetTest, GbkPageByItsMetaDeclaration) {
  std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                     "<title>" + kGbkChinese + "</title></head><body>" + kGbkChinese + "</body></html>";
  auto document = BuildDocument(page, "text/html", u"http://h/");
  EXPECT_EQ(Utf16ToUtf8(document->Title()), "中文游戏");
}

// The header charset alone decodes bare bytes that hold no markup at all.
TEST(CharsetTest, GbkPageByItsHeader) {
  auto decoded = DecodePage(kGbkChinese, "text/html; charset=GBK");
  EXPECT_EQ(decoded.charset, Charset::kGbk);
  EXPECT_EQ(Utf16ToUtf8(decoded.text), "中文游戏");
}

// A UTF-8 header overrides the page's gbk meta, so its UTF-8 bytes decode unchanged. A UTF-8 byte
// order mark in turn overrides a gbk header.
TEST(CharsetTest, HeaderWinsOverMetaAndBomWinsOverBoth) {
  std::string utf8Page = "<meta charset=gbk>中文";
  EXPECT_EQ(Utf16ToUtf8(DecodePage(utf8Page, "text/html; charset=utf-8").text), "<meta charset=gbk>中文");
  std::string bomPage = "\xEF\xBB\xBF<meta charset=gbk>中文";
  EXPECT_EQ(DecodePage(bomPage, "text/html; charset=gbk").charset, Charset::kUtf8);
}

// With nothing declared, bytes that are valid UTF-8 are taken as UTF-8 and other bytes as GBK,
// even with an empty content type.
TEST(CharsetTest, UndeclaredPagesAreSniffed) {
  EXPECT_EQ(DecodePage("<p>中文</p>", "text/html").charset, Charset::kUtf8);
  auto gbk = DecodePage("<p>" + kGbkChinese + "</p>", "");
  EXPECT_EQ(gbk.charset, Charset::kGbk);
  EXPECT_EQ(Utf16ToUtf8(gbk.text), "<p>中文游戏</p>");
}

TEST(CharsetTest, BrokenGbkDoesNotLoseTheRest) {
  // A stray byte before an ASCII letter, then one complete pair, then a trailing byte that cannot
  // start a pair. Decoding must carry on past each bad byte.
  std::string bytes = "A\xD6" "B" + kGbkChinese.substr(0, 2) + "\xFF";
  std::u16string text = DecodeGbk(bytes);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), u'A');
  EXPECT_NE(text.find(u'\u4E2D'), std::u16string::npos);  // 中 still decoded
}

// Plain ASCII and real UTF-8 pass; GBK bytes, a cut-off sequence and an overlong encoding all
// fail.
TEST(CharsetTest, Utf8Validation) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("中文"));
  EXPECT_FALSE(IsValidUtf8(kGbkChinese));
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));  // truncated
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
}

}  // namespace
}  // namespace zuvo::browser
