// Layout of the simple page model with fixed-width fake metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>

#include "platform/browser/core/page_document.h"
#include "platform/browser/core/page_layout.h"
#include "platform/browser/core/tree_builder.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

// Every character is 8 px wide (16 for CJK); lines are size + 4 high.
class FixedMetrics : public ITextMetrics {
 public:
  // Widths are exact multiples of 8, so every wrap point below can be worked out by hand.
  int TextWidth(std::u16string_view text, const TextStyle&) override {
    int width = 0;
    for (char16_t c : text) width += c >= 0x2E80 ? 16 : 8;
    return width;
  }
  int LineHeight(const TextStyle& style) override { return style.size + 4; }
};

// Links is keyed by nodes inside document; the unique_ptr keeps them at the same addresses when a
// Laid is moved.
struct Laid {
  std::unique_ptr<Document> document;
  std::unordered_map<const Node*, int> links;
  PageLayout layout;
};

// Links are numbered from 0 in CollectLinks order, the same numbers LinkAt and linkIndex report.
// The metrics object is static so the pointer handed to layout stays valid.
Laid Lay(std::string_view markup, int width) {
  static FixedMetrics metrics;
  Laid laid;
  laid.document = ParseHtml(Utf8ToUtf16(markup), u"http://h/p.htm");
  int n = 0;
  for (const auto& link : CollectLinks(*laid.document)) laid.links[link.element] = n++;
  LayoutInput input;
  input.document = laid.document.get();
  input.linkIndex = &laid.links;
  input.metrics = &metrics;
  input.width = width;
  // Only big.png has a known size; every other URL must take its size from its attributes.
  input.imageSize = [](const std::u16string& url) -> std::optional<std::pair<int, int>> {
    if (url == u"http://h/big.png") return std::pair{100, 50};
    return std::nullopt;
  };
  laid.layout = LayoutPage(input);
  return laid;
}

// Boxes of one kind in layout order; the pointers stay valid only while that layout lives
// unchanged.
std::vector<const LayoutBox*> OfKind(const PageLayout& layout, BoxKind kind) {
  std::vector<const LayoutBox*> out;
  for (const auto& box : layout.boxes) if (box.kind == kind) out.push_back(&box);
  return out;
}

// "aaaa bbbb" is 9 characters, 72 px; adding " cccc" makes 14, past the 10 that fit, so the line
// breaks there. No box may pass 88 px, leaving an 8 px right margin.
TEST(PageLayoutTest, WrapsWordsWithinTheWidth) {
  // 8 px per char, 16 px margins in all: 10 chars fit per 96 px line.
  auto laid = Lay("aaaa bbbb cccc dddd", 96);
  auto texts = OfKind(laid.layout, BoxKind::kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Utf16ToUtf8(texts[0]->text), "aaaa bbbb");
  EXPECT_EQ(Utf16ToUtf8(texts[1]->text), "cccc dddd");
  EXPECT_LT(texts[0]->y, texts[1]->y);
  for (const auto* box : texts) EXPECT_LE(box->x + box->width, 96 - 8);
}

// Twelve characters at five per line give lines of 5, 5 and 2.
TEST(PageLayoutTest, ChineseBreaksBetweenCharacters) {
  auto laid = Lay("中文游戏中文游戏中文游戏", 96);  // 16 px each: 5 per line
  auto texts = OfKind(laid.layout, BoxKind::kText);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(Utf16ToUtf8(texts[0]->text), "中文游戏中");
}

TEST(PageLayoutTest, OverlongWordIsSplit) {
  // 30 characters are 240 px against 80 px of room, so the one word must be cut into at least
  // three pieces.
  auto laid = Lay(std::string(30, 'x'), 96);
  auto texts = OfKind(laid.layout, BoxKind::kText);
  ASSERT_GE(texts.size(), 3u);
  for (const auto* box : texts) EXPECT_LE(box->x + box->width, 96 - 8);
}

// The five texts are Title, para, one, two and x. The heading is bold and larger, and every block
// sits below the last. The ordered list's single bullet is "1.", and the page height covers the
// last box.
TEST(PageLayoutTest, HeadingsParagraphsAndListsStack) {
  auto laid = Lay("<h1>Title</h1><p>para</p><ul><li>one<li>two</ul><ol><li>x</ol>", 400);
  auto texts = OfKind(laid.layout, BoxKind::kText);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_TRUE(texts[0]->style.bold);
  EXPECT_GT(texts[0]->style.size, texts[1]->style.size);
  for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_GT(texts[i]->y, texts[i - 1]->y);
  EXPECT_GT(texts[2]->x, texts[1]->x);  // list items are indented
  auto bullets = OfKind(laid.layout, BoxKind::kBullet);
  ASSERT_EQ(bullets.size(), 3u);
  EXPECT_EQ(Utf16ToUtf8(bullets[2]->text), "1.");
  EXPECT_GE(laid.layout.height, texts.back()->y + texts.back()->height);
}

// "first" is link 0 and "second" link 1 by document order. LinkAt gives -1 over plain text and
// outside the page.
TEST(PageLayoutTest, LinksAreHitByTheirBoxes) {
  auto laid = Lay("before <a href=a.htm>first</a><br><a href=b.htm>second</a> <span>x</span>", 400);
  auto texts = OfKind(laid.layout, BoxKind::kText);
  const LayoutBox* second = nullptr;
  for (const auto* box : texts) if (box->text == u"second") second = box;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->linkIndex, 1);
  EXPECT_TRUE(second->style.underline);
  EXPECT_EQ(laid.layout.LinkAt(second->x + 1, second->y + 1), 1);
  EXPECT_EQ(laid.layout.LinkAt(texts[0]->x + 1, texts[0]->y + 1), -1);  // "before "
  EXPECT_EQ(laid.layout.LinkAt(-5, -5), -1);
}

// The first image takes the known 100×50 size. The second has an unknown URL, so it uses its
// attributes. The third gives only width 50, so its height scales from 100×50 to 25.
TEST(PageLayoutTest, ImagesUseAttributesThenKnownSizes) {
  auto laid = Lay("<img src=big.png><img src=x.png width=10 height=20><img src=big.png width=50>", 800);
  auto images = OfKind(laid.layout, BoxKind::kImage);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0]->width, 100);
  EXPECT_EQ(images[0]->height, 50);
  EXPECT_EQ(Utf16ToUtf8(images[0]->url), "http://h/big.png");
  EXPECT_EQ(images[1]->width, 10);
  EXPECT_EQ(images[1]->height, 20);
  EXPECT_EQ(images[2]->height, 25);  // proportional
}

// Spans with the ico_c_ classes become icon boxes on one row, and the ico_key span becomes a key
// cap carrying its text. The widths and sprite offsets are the values the layout must produce. The
// list draws no bullets, and an icon span's own text is never shown as text.
TEST(PageLayoutTest, KeyHelpIconsSitSideBySide) {
  auto laid = Lay("<ul class=\"game_keyboard\"><li><span class=\"ico_c_left\">left</span>移动</li>"
                  "<li><span class=\"ico_c_space\"></span>跳</li><li><span class=\"ico_key\">A</span>攻击</li></ul>",
                  600);
  auto icons = OfKind(laid.layout, BoxKind::kKeyIcon);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->width, 24);
  EXPECT_EQ(icons[0]->spriteY, -360);
  EXPECT_EQ(icons[1]->width, 77);
  EXPECT_EQ(icons[1]->spriteY, -328);
  EXPECT_EQ(icons[0]->y, icons[1]->y);  // one row
  EXPECT_GT(icons[1]->x, icons[0]->x);
  auto caps = OfKind(laid.layout, BoxKind::kKeyCap);
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_EQ(caps[0]->text, u"A");
  EXPECT_EQ(caps[0]->spriteY, -553);
  EXPECT_TRUE(OfKind(laid.layout, BoxKind::kBullet).empty());
  for (const auto* text : OfKind(laid.layout, BoxKind::kText)) EXPECT_EQ(text->text.find(u"left"), std::u16string::npos);
}

// Title, style and script contents yield no text boxes; only the body text does.
TEST(PageLayoutTest, ScriptStyleAndHeadAreNotShown) {
  auto laid = Lay("<title>T</title><style>p{}</style><script>x()</script>shown", 400);
  auto texts = OfKind(laid.layout, BoxKind::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, u"shown");
}

// The double blank is kept, and the newline splits the text into two monospace boxes.
TEST(PageLayoutTest, PreKeepsLines) {
  auto laid = Lay("<pre>a  b\nc</pre>", 400);
  auto texts = OfKind(laid.layout, BoxKind::kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, u"a  b");
  EXPECT_TRUE(texts[0]->style.monospace);
}

// A text file shows as a browser shows one: its lines kept, and a line longer
// than the view wrapped inside it, every character still there.
TEST(PageLayoutTest, PlainTextWrapsLongLinesWithinTheWidth) {
  const std::string text =
      "Title\r\n\r\n  indented line\r\n"
      "请您在安装之前仔细阅读本协议。安装、复制或使用本软件，即表示您同意本协议的条款。\r\n"
      "a long english line with words that cannot all fit on one line of this view\r\nend";
  // A plain-text document laid out with no link map and no image sizes.
  auto document = BuildDocument(text, "text/plain; charset=utf-8", u"file:///C:/licence.txt");
  static FixedMetrics metrics;
  LayoutInput input;
  input.document = document.get();
  input.metrics = &metrics;
  input.width = 200;
  const PageLayout layout = LayoutPage(input);
  std::u16string shown;
  int lines = 0, lastY = -1;
  for (const LayoutBox* box : OfKind(layout, BoxKind::kText)) {
    SCOPED_TRACE(Utf16ToUtf8(box->text));
    EXPECT_LE(box->x + box->width, input.width) << "runs past the view";
    EXPECT_GE(box->x, 0);
    // Rows are counted by each change of y in box order.
    if (box->y != lastY) ++lines, lastY = box->y;
    shown += box->text;
  }
  std::u16string want;
  for (char16_t c : Utf8ToUtf16(text))
    if (c != u'\r' && c != u'\n') want += c;
  // Spaces are ignored on both sides; every other character must appear, in order.
  auto squeeze = [](std::u16string s) {
    s.erase(std::remove(s.begin(), s.end(), u' '), s.end());
    return s;
  };
  EXPECT_EQ(squeeze(shown), squeeze(want)) << "no character lost";
  EXPECT_GT(lines, 8) << "the long lines took several lines";
  const auto first = OfKind(layout, BoxKind::kText);
  ASSERT_GE(first.size(), 2u);
  // Index 1 holding the indented line also means the blank line makes no text box.
  EXPECT_EQ(first[1]->text, u"  indented line") << "blanks inside a line are kept";
}

}  // namespace
}  // namespace zuvo::browser
