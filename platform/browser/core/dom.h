#pragma once
// The document tree of the built-in browser: elements, text and comments.
// Tag and attribute names are kept lower-case for lookups; the attribute's
// name as written is kept for serialisation.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::browser {

enum class NodeType { kElement, kText, kComment };

struct Attribute {
  std::u16string name;        // lower-case
  std::u16string sourceName;  // as written
  std::u16string value;       // entities decoded
};

struct Node {
  NodeType type = NodeType::kElement;
  std::u16string tag;  // lower-case, elements only
  std::vector<Attribute> attributes;
  std::u16string data;  // text or comment content
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;

  bool IsElement(std::u16string_view name) const { return type == NodeType::kElement && tag == name; }
  // Case-insensitive lookup; nullptr when absent.
  const std::u16string* FindAttribute(std::u16string_view name) const;
  Node* Append(std::unique_ptr<Node> child);
};

std::unique_ptr<Node> MakeElement(std::u16string tag);
std::unique_ptr<Node> MakeText(std::u16string text);
std::unique_ptr<Node> MakeComment(std::u16string text);

// Concatenated text of all descendant text nodes.
std::u16string TextContent(const Node& node);
// Text with runs of white space collapsed to one blank, trimmed.
std::u16string CollapseWhitespace(std::u16string_view text);

struct Document {
  std::unique_ptr<Node> root;  // always <html> with <head> and <body>
  std::u16string url;
  bool plainText = false;  // a text file shown as one <pre> whose long lines wrap
  Node* Head() const;
  Node* Body() const;
  std::u16string Title() const;  // collapsed text of the first <title>, "" when none
};

// Depth-first, document order.
template <typename F>
void ForEachElement(const Node& node, F&& visit) {
  for (const auto& child : node.children) {
    if (child->type != NodeType::kElement) continue;
    visit(*child);
    ForEachElement(*child, visit);
  }
}

}  // namespace zuvo::browser
