/*
 * Builds and queries the browser's node tree. Nodes own their children through unique_ptr and hold
 * a raw parent pointer that Append sets. The Make* helpers create detached nodes ready for
 * appending. TextContent and CollapseWhitespace together give the readable text of a subtree,
 * which Title applies to the first <title>.
 */
#include "platform/browser/core/dom.h"

#include "zuvo/utf.h"

namespace zuvo::browser {

// The returned pointer points into this node's attributes vector and becomes invalid when that
// vector changes or the node goes. The name comparison ignores ASCII case.
const std::u16string* Node::FindAttribute(std::u16string_view name) const {
  for (const auto& attribute : attributes) {
    if (EqualsIgnoreAsciiCase(attribute.name, name)) return &attribute.value;
  }
  return nullptr;
}

// Takes ownership of child, which must not be null. The returned pointer stays valid for as long
// as this node keeps the child.
Node* Node::Append(std::unique_ptr<Node> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

std::unique_ptr<Node> MakeElement(std::u16string tag) {
  auto node = std::make_unique<Node>();
  node->type = NodeType::kElement;
  node->tag = std::move(tag);
  return node;
}

std::unique_ptr<Node> MakeText(std::u16string text) {
  auto node = std::make_unique<Node>();
  node->type = NodeType::kText;
  node->data = std::move(text);
  return node;
}

std::unique_ptr<Node> MakeComment(std::u16string text) {
  auto node = std::make_unique<Node>();
  node->type = NodeType::kComment;
  node->data = std::move(text);
  return node;
}

namespace {
// Comments are skipped, and text inside nested elements is appended in document order.
void AppendText(const Node& node, std::u16string& out) {
  for (const auto& child : node.children) {
    if (child->type == NodeType::kText) out += child->data;
    else if (child->type == NodeType::kElement) AppendText(*child, out);
  }
}
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
}  // namespace

std::u16string TextContent(const Node& node) {
  std::u16string out;
  AppendText(node, out);
  return out;
}

// A blank is written only between two non-space runs. Leading white space never sets pendingSpace
// because out is still empty, and trailing white space is never flushed. Example: "  a \n b  "
// gives "a b".
std::u16string CollapseWhitespace(std::u16string_view text) {
  std::u16string out;
  bool pendingSpace = false;
  for (char16_t c : text) {
    if (IsSpace(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += u' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

// Searches only the direct children of root.
Node* Document::Head() const {
  for (const auto& child : root->children) {
    if (child->IsElement(u"head")) return child.get();
  }
  return nullptr;
}

Node* Document::Body() const {
  for (const auto& child : root->children) {
    if (child->IsElement(u"body")) return child.get();
  }
  return nullptr;
}

std::u16string Document::Title() const {
  const Node* title = nullptr;
  // The whole tree is searched, not just <head>. Every element is visited even after a match, and
  // the !title test keeps the first one.
  ForEachElement(*root, [&](const Node& element) {
    if (!title && element.tag == u"title") title = &element;
  });
  return title ? CollapseWhitespace(TextContent(*title)) : std::u16string();
}

}  // namespace zuvo::browser
