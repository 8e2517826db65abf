/*
 * Lays out a parsed page into positioned boxes for drawing and hit-testing. Layouter walks the
 * body tree with a pen (x_, y_) between indent_ and right_. Inline items (text runs, images, key
 * icons, bullets) collect their box indices in lineBoxes_ until FinishLine gives them a shared y
 * and moves y_ down. Block elements flush the current line, add spacing and change the indent for
 * their contents. LayoutPage fills frameElements_ before Run, so Frame can match an element to its
 * loaded document by position. PageLayout::LinkAt later maps a point back to a link index.
 */
#include "platform/browser/core/page_layout.h"

#include <algorithm>
#include <initializer_list>

#include "platform/browser/core/key_icons.h"
#include "platform/browser/core/page_document.h"
#include "platform/browser/core/url.h"
#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

// The page margin on the left, top and bottom, and the gap kept from the right edge.
constexpr int kMargin = 8;
constexpr int kListIndent = 28;
// Colors are kept with red in the low byte, the order ParseColor produces.
constexpr std::uint32_t kLinkColor = 0x00CC0000;  // RGB(0, 0, 204)
// Side in pixels of an image whose size comes from neither attributes nor imageSize.
constexpr int kPlaceholderImage = 24;

bool OneOf(std::u16string_view tag, std::initializer_list<std::u16string_view> names) {
  return std::find(names.begin(), names.end(), tag) != names.end();
}

// These elements and their whole subtrees take no space at all, form controls included.
bool IsHidden(std::u16string_view tag) {
  return OneOf(tag, {u"head", u"script", u"style", u"title", u"noscript", u"template", u"select", u"textarea",
                     u"input", u"button", u"object", u"embed", u"param", u"map", u"area", u"noframes", u"meta",
                     u"link"});
}

// Tags not listed here are laid out inline; td is one of them, so table cells flow along a line.
bool IsBlock(std::u16string_view tag) {
  return OneOf(tag, {u"p", u"div", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"ul", u"ol", u"li", u"pre",
                     u"blockquote", u"center", u"dl", u"dt", u"dd", u"table", u"tr", u"form", u"address", u"body",
                     u"html", u"frameset", u"fieldset", u"header", u"footer", u"section", u"article", u"nav",
                     u"aside", u"main", u"caption", u"tbody", u"thead", u"tfoot", u"menu", u"dir", u"h"});
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Ideographs, kana, hangul and full-width forms may break anywhere.
bool BreaksAnywhere(char16_t c) { return c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF); }

// Reads only leading decimal digits: "120px" gives 120, "50%" gives 50, "abc" or a missing
// attribute gives -1. The value is capped at 10000 as it is read, so the running total cannot
// overflow.
int ParsePixels(const std::u16string* value) {
  if (!value) return -1;
  int n = 0;
  bool any = false;
  for (char16_t c : *value) {
    if (c < u'0' || c > u'9') break;
    n = n * 10 + (c - u'0');
    any = true;
    if (n > 10000) return 10000;
  }
  return any ? n : -1;
}

// Accepts six named colors (gray also spelled grey), compared case-insensitively, or exactly six
// hex digits with an optional '#'. Three-digit forms and other lengths give nullopt.
std::optional<std::uint32_t> ParseColor(const std::u16string* value) {
  if (!value) return std::nullopt;
  std::u16string v = AsciiLowered(*value);
  if (v == u"red") return 0x000000FFu;
  if (v == u"green") return 0x00008000u;
  if (v == u"blue") return 0x00FF0000u;
  if (v == u"gray" || v == u"grey") return 0x00808080u;
  if (v == u"white") return 0x00FFFFFFu;
  if (v == u"black") return 0u;
  if (!v.empty() && v[0] == u'#') v.erase(0, 1);
  if (v.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  for (char16_t c : v) {
    int d = HexDigitValue(c);
    if (d < 0) return std::nullopt;
    rgb = rgb * 16 + d;
  }
  // The byte order is swapped so red lands in the low byte: "#123456" reads as 0x123456 and
  // returns 0x563412.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Copied for each element, so a style change applies to that subtree only. link is the anchor's
// value in linkIndex, or -1 outside links.
struct Context {
  TextStyle style;
  int link = -1;
  bool pre = false;
  bool wrapLines = false;  // the <pre> of a text file: long lines wrap at the width
  bool inlineItems = false;  // children of a key-help list sit side by side
  const Document* document = nullptr;
};

class Layouter {
 public:
  Layouter(const LayoutInput& input, PageLayout& out) : in_(input), out_(out), metrics_(*input.metrics) {
    // The line is at least 40 px wide even on a very narrow page: width 30 gives max(22, 48) = 48.
    right_ = std::max(input.width - kMargin, kMargin + 40);
    x_ = indent_ = kMargin;
    y_ = kMargin;
  }

  // With no body nothing is placed and the height is just the two margins, 16.
  void Run() {
    Context context;
    context.document = in_.document;
    if (const Node* body = in_.document->Body()) {
      if (auto color = ParseColor(body->FindAttribute(u"text"))) context.style.color = *color;
      Children(*body, context);
    }
    // This flushes the last line, which no block end has closed yet.
    FinishLine(false);
    out_.height = y_ + kMargin;
    out_.width = in_.width;
  }

 private:
  // Only text and element children are laid out; comments are ignored.
  void Children(const Node& node, const Context& context) {
    for (const auto& child : node.children) {
      if (child->type == NodeType::kText) Text(child->data, context);
      else if (child->type == NodeType::kElement) Element(*child, context);
    }
  }

  void Element(const Node& node, const Context& parent) {
    const std::u16string& tag = node.tag;
    if (IsHidden(tag)) return;
    Context context = parent;
    const std::u16string* classes = node.FindAttribute(u"class");
    // Key icons are recognised only on span. They become fixed-size sprite boxes with a 5 px gap
    // after them, and the span's children are not laid out. centerLine_ makes the other boxes on
    // that line centre vertically instead of sitting on the bottom.
    if (tag == u"span" && classes) {
      if (auto icon = FindKeyIcon(*classes)) {
        Place(BoxKind::kKeyIcon, icon->width, icon->height, context, {}, icon->spriteX, icon->spriteY, 5);
        centerLine_ = true;
        return;
      }
      if (HasClass(*classes, kKeyCap.className)) {
        LayoutBox& cap = Place(BoxKind::kKeyCap, kKeyCap.width, kKeyCap.height, context, {}, kKeyCap.spriteX,
                               kKeyCap.spriteY, 5);
        // The cap's label is the span's collapsed text, drawn on the cap rather than laid out as a
        // word.
        cap.text = CollapseWhitespace(TextContent(node));
        centerLine_ = true;
        return;
      }
    }
    // A forced finish makes an empty line still move down one default line height, so "<br><br>"
    // leaves a blank line.
    if (tag == u"br") { FinishLine(true); return; }
    if (tag == u"hr") {
      FinishLine(false);
      // 4 px above, a 2 px rule, then 6 px below it (8 counted from the rule's top).
      y_ += 4;
      LayoutBox rule;
      rule.kind = BoxKind::kRule;
      rule.x = indent_;
      rule.y = y_;
      rule.width = right_ - indent_;
      rule.height = 2;
      out_.boxes.push_back(rule);
      y_ += 8;
      return;
    }
    if (tag == u"img") { Image(node, context); return; }
    if (tag == u"iframe" || tag == u"frame") { Frame(node, context); return; }

    if (tag == u"b" || tag == u"strong" || tag == u"th") context.style.bold = true;
    if (tag == u"i" || tag == u"em" || tag == u"cite") context.style.italic = true;
    if (tag == u"u" || tag == u"ins") context.style.underline = true;
    if (tag == u"tt" || tag == u"code" || tag == u"kbd" || tag == u"pre" || tag == u"samp") context.style.monospace = true;
    // Never smaller than 9: a size of 10 inside small becomes 9, not 8.
    if (tag == u"small") context.style.size = std::max(9, context.style.size - 2);
    if (tag == u"big") context.style.size += 2;
    if (tag == u"pre") {
      context.pre = true;
      // Only the PRE of a plain-text document wraps; PRE in an HTML page keeps each line whole
      // however long it is.
      context.wrapLines = in_.document->plainText;
    }
    if (tag == u"font") {
      if (auto color = ParseColor(node.FindAttribute(u"color"))) context.style.color = *color;
    }
    // Only anchors present in linkIndex become links; any other anchor is laid out as plain text.
    if (tag == u"a" && in_.linkIndex) {
      auto it = in_.linkIndex->find(&node);
      if (it != in_.linkIndex->end()) {
        context.link = it->second;
        context.style.underline = true;
        context.style.color = kLinkColor;
      }
    }
    // The index is the level digit minus '1', e.g. "h3" gives 18.
    static const int kHeadingSizes[] = {26, 21, 18, 16, 14, 12};
    bool heading = tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6';
    if (heading) {
      context.style.size = kHeadingSizes[tag[1] - u'1'];
      context.style.bold = true;
    }

    // An li inside a game_keyboard list has no bullet and no line break; its contents follow on
    // the same line with a 10 px gap after them.
    bool inlineItem = parent.inlineItems && tag == u"li";
    if (inlineItem) {
      Children(node, context);
      x_ += 10;  // the key-help list's item gap
      return;
    }
    if (!IsBlock(tag)) {
      Children(node, context);
      // Each cell adds a 12 px gap after its contents, which keeps cells of one row apart on a
      // line.
      if (tag == u"td" || tag == u"th") x_ += 12;
      return;
    }

    FinishLine(false);
    // Spacing above and below: 8 for headings, 6 for p, ul, ol, dl, pre and blockquote, otherwise
    // 0. Inside a key-help list it is always 0.
    int spaceAround = heading ? 8 : (tag == u"p" || tag == u"ul" || tag == u"ol" || tag == u"dl" || tag == u"pre" ||
                                     tag == u"blockquote")
                                        ? 6
                                        : 0;
    if (parent.inlineItems) spaceAround = 0;
    y_ += spaceAround;
    int savedIndent = indent_;
    bool list = tag == u"ul" || tag == u"ol" || tag == u"menu" || tag == u"dir";
    // A game_keyboard list is indented only 10 px and has its items laid out side by side; other
    // lists, blockquote and dd are indented 28 px.
    if (list && classes && HasClass(*classes, u"game_keyboard")) {
      context.inlineItems = true;
      indent_ += 10;
    } else if (list || tag == u"blockquote" || tag == u"dd") {
      indent_ += kListIndent;
    }
    x_ = indent_;
    // The bullet is added before the children so it shares the first line of the item.
    if (tag == u"li") Bullet(node, context);
    Children(node, context);
    FinishLine(false);
    // The indent is restored after the contents, so nested lists step back out one level at a
    // time.
    indent_ = savedIndent;
    x_ = indent_;
    y_ += spaceAround;
  }

  // In an ol the number counts the li siblings up to and including this one, so an li that comes
  // after two other li gets "3." even with non-li children between. The mark sits in the gutter to
  // the left of indent_ (x clamped at 0) and does not move x_.
  void Bullet(const Node& node, const Context& context) {
    std::u16string mark = u"\u2022";
    if (node.parent && node.parent->tag == u"ol") {
      int number = 0;
      for (const auto& sibling : node.parent->children) {
        if (sibling->IsElement(u"li")) ++number;
        if (sibling.get() == &node) break;
      }
      mark = Utf8ToUtf16(std::to_string(number)) + u".";
    }
    LayoutBox bullet;
    bullet.kind = BoxKind::kBullet;
    bullet.text = mark;
    bullet.style = context.style;
    bullet.style.underline = false;
    bullet.width = metrics_.TextWidth(mark, bullet.style);
    bullet.height = metrics_.LineHeight(bullet.style);
    bullet.x = std::max(0, indent_ - bullet.width - 6);
    lineBoxes_.push_back(out_.boxes.size());
    out_.boxes.push_back(std::move(bullet));
  }

  void Image(const Node& node, const Context& context) {
    const std::u16string* src = node.FindAttribute(u"src");
    std::u16string url = src ? ResolveUrl(context.document->url, *src) : std::u16string();
    int width = ParsePixels(node.FindAttribute(u"width"));
    int height = ParsePixels(node.FindAttribute(u"height"));
    // Explicit attributes win. If only one is given, the other is scaled from the natural size:
    // width=100 on a 200x50 image gives height 100*50/200 = 25. A zero natural dimension falls
    // back to the natural value.
    if ((width < 0 || height < 0) && in_.imageSize && !url.empty()) {
      if (auto size = in_.imageSize(url)) {
        if (width < 0 && height < 0) { width = size->first; height = size->second; }
        else if (width < 0) width = size->second ? height * size->first / size->second : size->first;
        else height = size->first ? width * size->second / size->first : size->second;
      }
    }
    if (width < 0) width = kPlaceholderImage;
    if (height < 0) height = kPlaceholderImage;
    // Images get a 2 px gap after them on the line.
    LayoutBox& box = Place(BoxKind::kImage, width, height, context, url, 0, 0, 2);
    box.url = url;
  }

  void Frame(const Node& node, const Context& context) {
    int index = -1;
    // The element's position in CollectFrames' order is the index into in_.frames.
    for (std::size_t i = 0; i < frameElements_.size(); ++i) {
      if (frameElements_[i] == &node) index = static_cast<int>(i);
    }
    // Skipped if that frame has no loaded document, or if this is already inside a frame (the
    // document differs), so frames are laid out only one level deep.
    if (index < 0 || index >= static_cast<int>(in_.frames.size()) || !in_.frames[index] ||
        context.document != in_.document) {
      return;
    }
    const Document* frame = in_.frames[index];
    FinishLine(false);
    int top = y_;
    int savedIndent = indent_, savedRight = right_;
    indent_ += 4;
    right_ -= 4;
    x_ = indent_;
    y_ += 4;
    // A fresh context: the outer page's style and link do not carry into the frame.
    Context inner;
    inner.document = frame;
    if (const Node* body = frame->Body()) Children(*body, inner);
    FinishLine(false);
    y_ += 4;
    indent_ = savedIndent;
    right_ = savedRight;
    x_ = indent_;
    // The border is added after the contents, once their height is known. It spans the frame's
    // box, including the 4 px insets.
    LayoutBox border;
    border.kind = BoxKind::kFrameBorder;
    border.x = indent_;
    border.y = top;
    border.width = right_ - indent_;
    border.height = y_ - top;
    out_.boxes.push_back(border);
    y_ += 4;
  }

  LayoutBox& Place(BoxKind kind, int width, int height, const Context& context, const std::u16string& url, int sx,
                   int sy, int marginRight) {
    // An item wraps only if something is already on the line, so an item wider than the line is
    // placed alone and overflows.
    if (x_ > indent_ && x_ + width > right_) FinishLine(false);
    LayoutBox box;
    box.kind = kind;
    box.x = x_;
    box.width = width;
    box.height = height;
    box.style = context.style;
    box.linkIndex = context.link;
    box.url = url;
    box.spriteX = sx;
    box.spriteY = sy;
    x_ += width + marginRight;
    // Pending space is cleared, so whitespace before an image or icon adds no gap.
    pendingSpace_ = false;
    lineBoxes_.push_back(out_.boxes.size());
    out_.boxes.push_back(std::move(box));
    // The reference points into out_.boxes and is valid only until the next box is added.
    return out_.boxes.back();
  }

  void Text(std::u16string_view text, const Context& context) {
    // In PRE each '\n' forces a new line and a trailing '\r' is dropped. Example: "a\r\nb" places
    // "a", forces a line, then places "b"; the text between newlines is never collapsed.
    if (context.pre) {
      std::size_t start = 0;
      while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        if (context.wrapLines) WrappedLine(line, context);
        else if (!line.empty()) Word(std::u16string(line), context, false);
        if (end == text.size()) break;
        FinishLine(true);
        start = end + 1;
      }
      return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
      if (IsSpace(text[i])) {
        // A whitespace run becomes one pending space, but only when something is already on the
        // line, so leading whitespace at a line start is dropped.
        pendingSpace_ = x_ > indent_ || !lineBoxes_.empty();
        while (i < text.size() && IsSpace(text[i])) ++i;
        continue;
      }
      std::size_t start = i;
      // Each wide character is its own word, so a line may break between any two of them; other
      // runs end at whitespace or at a wide character.
      if (BreaksAnywhere(text[i])) {
        ++i;
      } else {
        while (i < text.size() && !IsSpace(text[i]) && !BreaksAnywhere(text[i])) ++i;
      }
      Word(std::u16string(text.substr(start, i - start)), context, true);
    }
  }

  // A line of a wrapping <pre>: blanks are kept, but a line longer than the
  // width breaks between words (anywhere between ideographs), and the blanks
  // at such a break are dropped.
  void WrappedLine(std::u16string_view line, const Context& context) {
    std::size_t i = 0;
    while (i < line.size()) {
      const std::size_t start = i;
      if (line[i] == u' ' || line[i] == u'\t') {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
        std::u16string blanks(i - start, u' ');
        // If the blanks would cross the right edge they are dropped with the break; i has already
        // moved past them, so the loop goes on with the next word.
        if (x_ > indent_ && x_ + metrics_.TextWidth(blanks, context.style) > right_) {
          FinishLine(false);
          continue;
        }
        Word(std::move(blanks), context, false);
        continue;
      }
      if (BreaksAnywhere(line[i])) ++i;
      else
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t' && !BreaksAnywhere(line[i])) ++i;
      Word(std::u16string(line.substr(start, i - start)), context, true);
    }
  }

  // One unbreakable unit (or a <pre> line).
  void Word(std::u16string word, const Context& context, bool mayWrap) {
    // The pending space is counted with the word, so a word that wraps loses its leading space.
    int spaceWidth = pendingSpace_ ? metrics_.TextWidth(u" ", context.style) : 0;
    int width = metrics_.TextWidth(word, context.style);
    if (mayWrap && x_ > indent_ && x_ + spaceWidth + width > right_) {
      FinishLine(false);
      spaceWidth = 0;
    }
    // A word wider than a whole line is split. cut grows while the first cut+1 characters still
    // fit in the room left, with at least one character on this line. The rest is placed again
    // with wrapping allowed, so it splits again as needed.
    if (mayWrap && width > right_ - indent_ && word.size() > 1) {  // longer than a line: split
      std::size_t cut = 1;
      while (cut < word.size() && metrics_.TextWidth(std::u16string_view(word).substr(0, cut + 1), context.style) <=
                                      right_ - x_ - spaceWidth) {
        ++cut;
      }
      Word(word.substr(0, cut), context, false);
      FinishLine(false);
      Word(word.substr(cut), context, true);
      return;
    }
    // The space is stored in the box's text, so text boxes include their leading blank.
    std::u16string piece = spaceWidth ? u" " + word : word;
    pendingSpace_ = false;
    // Extend the previous box of the same run (keeps box counts small).
    if (!lineBoxes_.empty()) {
      LayoutBox& last = out_.boxes[lineBoxes_.back()];
      // Merged only when style and link match and the box ends exactly at x_, so a bullet, icon or
      // image between two words keeps them in separate boxes.
      if (last.kind == BoxKind::kText && last.style == context.style && last.linkIndex == context.link &&
          last.x + last.width == x_) {
        last.text += piece;
        last.width += spaceWidth + width;
        x_ += spaceWidth + width;
        return;
      }
    }
    LayoutBox box;
    box.kind = BoxKind::kText;
    box.x = x_;
    box.width = spaceWidth + width;
    box.height = metrics_.LineHeight(context.style);
    box.text = std::move(piece);
    box.style = context.style;
    box.linkIndex = context.link;
    x_ += box.width;
    lineBoxes_.push_back(out_.boxes.size());
    out_.boxes.push_back(std::move(box));
  }

  void FinishLine(bool forced) {
    // An empty line moves down only when forced, by the height of the default style.
    if (lineBoxes_.empty()) {
      if (forced) y_ += metrics_.LineHeight(TextStyle{});
      x_ = indent_;
      pendingSpace_ = false;
      return;
    }
    int lineHeight = 0;
    for (std::size_t index : lineBoxes_) lineHeight = std::max(lineHeight, out_.boxes[index].height);
    for (std::size_t index : lineBoxes_) {
      LayoutBox& box = out_.boxes[index];
      int slack = lineHeight - box.height;
      // Boxes sit on the line's bottom; with a key icon on the line they are centred. Line of 30
      // and 16: the shorter box gets y_ + 14, or y_ + 7 when centred.
      box.y = y_ + (centerLine_ ? slack / 2 : slack);
    }
    // A 2 px gap separates each line from the next.
    y_ += lineHeight + 2;
    lineBoxes_.clear();
    centerLine_ = false;
    x_ = indent_;
    pendingSpace_ = false;
  }

 public:
  // Filled by LayoutPage before Run; Frame relies on its order matching in_.frames.
  std::vector<const Node*> frameElements_;

 private:
  const LayoutInput& in_;
  PageLayout& out_;
  ITextMetrics& metrics_;
  // x_ and y_ are the pen; indent_ and right_ are the current line's left and right limits,
  // changed by blocks and frames and restored after them.
  int x_ = 0, y_ = 0, indent_ = 0, right_ = 0;
  bool pendingSpace_ = false;
  bool centerLine_ = false;
  // Indices rather than pointers, since adding to out_.boxes can move its elements.
  std::vector<std::size_t> lineBoxes_;
};

}  // namespace

// Returns the first box in layout order whose half-open rectangle holds the point and that has a
// link, else -1.
int PageLayout::LinkAt(int x, int y) const {
  for (const auto& box : boxes) {
    if (box.linkIndex >= 0 && x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) {
      return box.linkIndex;
    }
  }
  return -1;
}

PageLayout LayoutPage(const LayoutInput& input) {
  PageLayout layout;
  // Without a document or metrics the result is an empty default PageLayout.
  if (!input.document || !input.metrics) return layout;
  Layouter layouter(input, layout);
  layouter.frameElements_ = CollectFrames(*input.document);
  layouter.Run();
  return layout;
}

}  // namespace zuvo::browser
