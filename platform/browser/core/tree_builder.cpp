/*
 * Turns the token stream of HtmlTokenizer into a Document tree, making the repairs the header
 * lists. ParseHtml makes one TreeBuilder per document, passes it every token through Process, then
 * calls Finish so that a body always exists. The builder keeps a stack of open elements. New nodes
 * go under the top of the stack, or under body or head when the stack is empty. End tags and
 * implied closes shrink the stack. The head exists from construction, while the body is made by
 * the first content that belongs in it.
 */
#include "platform/browser/core/tree_builder.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/browser/core/html_tokenizer.h"

namespace zuvo::browser {
namespace {

// Depth cap on the open-element stack, checked in Insert.
constexpr std::size_t kMaxDepth = 256;

// Plain linear search, since every list passed in is short.
bool OneOf(std::u16string_view tag, std::initializer_list<std::u16string_view> names) {
  return std::find(names.begin(), names.end(), tag) != names.end();
}

bool IsHeadElement(std::u16string_view tag) {
  return OneOf(tag, {u"title", u"meta", u"link", u"style", u"script", u"base", u"bgsound"});
}

// Starting one of these closes an open <p>.
bool ClosesParagraph(std::u16string_view tag) {
  return OneOf(tag, {u"p", u"div", u"ul", u"ol", u"dl", u"li", u"dt", u"dd", u"h1", u"h2", u"h3", u"h4", u"h5",
                     u"h6", u"table", u"pre", u"blockquote", u"form", u"hr", u"address", u"center", u"fieldset",
                     u"menu", u"dir", u"listing", u"xmp"});
}

bool IsHeading(std::u16string_view tag) { return OneOf(tag, {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"}); }

// Also true for the empty string, because all_of over nothing holds.
bool IsWhitespaceOnly(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; });
}

class TreeBuilder {
 public:
  // The root html and its head exist from the start, so head elements always have a parent; body
  // is only made by EnsureBody.
  explicit TreeBuilder(Document& document) : document_(document) {
    document_.root = MakeElement(u"html");
    head_ = document_.root->Append(MakeElement(u"head"));
  }

  // Doctype tokens are dropped; comments go under the current node wherever they appear, including
  // before body exists.
  void Process(Token& token) {
    switch (token.kind) {
      case TokenKind::kDoctype: break;
      case TokenKind::kComment: Current()->Append(MakeComment(std::move(token.data))); break;
      case TokenKind::kText: Text(std::move(token.data)); break;
      case TokenKind::kStartTag: StartTag(token); break;
      case TokenKind::kEndTag: EndTag(token); break;
    }
  }

  void Finish() { EnsureBody(); }

 private:
  // With no open element, content goes to body once it exists, else to head.
  Node* Current() {
    if (!stack_.empty()) return stack_.back();
    return body_ ? body_ : head_;
  }

  // Creating body clears the stack, which closes anything still open under head so later content
  // lands in body; after the first call it only returns body.
  Node* EnsureBody() {
    if (!body_) {
      body_ = document_.root->Append(MakeElement(u"body"));
      stack_.clear();
    }
    return body_;
  }

  // Before body exists and with nothing open, leading white space is stripped one character at a
  // time: "\n  Hi" becomes "Hi" and creates the body, while all-blank text is discarded.
  void Text(std::u16string text) {
    if (!body_ && stack_.empty()) {
      // White space before the body is dropped, as in the platform's tree.
      std::size_t first = 0;
      while (first < text.size() && IsWhitespaceOnly(std::u16string_view(text).substr(first, 1))) ++first;
      if (first == text.size()) return;
      text.erase(0, first);
      EnsureBody();
    }
    Node* parent = Current();
    // Adjacent text runs merge into one text node, so text tokens "a" then "b" give a single "ab"
    // child.
    if (!parent->children.empty() && parent->children.back()->type == NodeType::kText) {
      parent->children.back()->data += text;
    } else {
      parent->Append(MakeText(std::move(text)));
    }
  }

  // Existing attributes win: a repeated html or body tag only adds names not yet present.
  static void MergeAttributes(Node& node, std::vector<Attribute>& attributes) {
    for (auto& attribute : attributes) {
      if (!node.FindAttribute(attribute.name)) node.attributes.push_back(std::move(attribute));
    }
  }

  void StartTag(Token& token) {
    const std::u16string& tag = token.name;
    if (tag == u"html") { MergeAttributes(*document_.root, token.attributes); return; }
    if (tag == u"head") return;  // the one head already exists
    if (tag == u"body") { MergeAttributes(*EnsureBody(), token.attributes); return; }
    // Head elements go to head only before body exists and while nothing is open; after that a
    // title or script is inserted where it appears.
    if (!body_ && stack_.empty() && IsHeadElement(tag)) {
      Insert(token, head_);
      return;
    }
    EnsureBody();
    // Implied closes run before insertion and each stops at its boundaries: in "<p><table><div>"
    // the p stays open because the table is nearer on the stack.
    if (ClosesParagraph(tag)) CloseIfOpen(u"p", {u"table", u"button"});
    if (tag == u"li") CloseIfOpen(u"li", {u"ul", u"ol", u"menu", u"dir"});
    if (tag == u"dt" || tag == u"dd") { CloseIfOpen(u"dt", {u"dl"}); CloseIfOpen(u"dd", {u"dl"}); }
    if (tag == u"option") CloseIfOpen(u"option", {u"select"});
    if (tag == u"tr") { CloseIfOpen(u"td", {u"table"}); CloseIfOpen(u"th", {u"table"}); CloseIfOpen(u"tr", {u"table"}); }
    if (tag == u"td" || tag == u"th") { CloseIfOpen(u"td", {u"tr", u"table"}); CloseIfOpen(u"th", {u"tr", u"table"}); }
    // With an empty boundary list, a new a closes any open a anywhere on the stack, so anchors
    // never nest.
    if (tag == u"a") CloseIfOpen(u"a", {});
    // A heading directly inside a heading closes it; only the top of the stack is checked.
    if (IsHeading(tag) && !stack_.empty() && IsHeading(stack_.back()->tag)) stack_.pop_back();
    Insert(token, Current());
  }

  void Insert(Token& token, Node* parent) {
    auto element = MakeElement(token.name);
    element->attributes = std::move(token.attributes);
    // The node stays attached to its parent even when it is not pushed, so void elements and
    // elements past the depth cap still appear in the tree.
    Node* node = parent->Append(std::move(element));
    // Past the depth limit elements become siblings: the tree stays shallow
    // enough for the recursive serialiser, layout and destructor.
    if (!IsVoidElement(node->tag) && stack_.size() < kMaxDepth) {
      stack_.push_back(node);
    }
  }

  // Pops through the nearest open `tag` unless a boundary element is nearer.
  void CloseIfOpen(std::u16string_view tag, std::initializer_list<std::u16string_view> boundaries) {
    // Scans from the top; resize(i) pops the matched element and everything above it.
    for (std::size_t i = stack_.size(); i-- > 0;) {
      if (stack_[i]->tag == tag) { stack_.resize(i); return; }
      if (OneOf(stack_[i]->tag, boundaries)) return;
    }
  }

  void EndTag(Token& token) {
    const std::u16string& tag = token.name;
    if (tag == u"html" || tag == u"body" || tag == u"head") return;  // content after them still lands in body
    if (tag == u"br") {  // "</br>" acts as <br>
      // Reused as a start tag with its attributes; br is void, so nothing is pushed.
      token.kind = TokenKind::kStartTag;
      StartTag(token);
      return;
    }
    // Unlike CloseIfOpen there is no boundary: "</div>" inside an open div and span closes both.
    for (std::size_t i = stack_.size(); i-- > 0;) {
      if (stack_[i]->tag == tag) { stack_.resize(i); return; }
    }
    // A stray end tag is ignored.
  }

  Document& document_;
  Node* head_ = nullptr;
  Node* body_ = nullptr;
  std::vector<Node*> stack_;
};

}  // namespace

bool IsVoidElement(std::u16string_view tag) {
  return OneOf(tag, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link", u"meta", u"param",
                     u"source", u"track", u"wbr", u"frame", u"keygen", u"basefont", u"bgsound", u"isindex"});
}

// Process may move the data and attributes out of the token, which the loop then hands back to
// Next.
std::unique_ptr<Document> ParseHtml(std::u16string_view markup, std::u16string url) {
  auto document = std::make_unique<Document>();
  document->url = std::move(url);
  TreeBuilder builder(*document);
  HtmlTokenizer tokenizer(markup);
  Token token;
  while (tokenizer.Next(token)) builder.Process(token);
  builder.Finish();
  return document;
}

}  // namespace zuvo::browser
