/*
 * Serializes a node subtree back to markup in the form the header describes. Serialize recurses
 * depth-first, writing the start tag, then the children, then the end tag. It passes down whether
 * the parent is a raw-text element, so that element's text children are copied without escaping.
 * AppendEscaped covers both text and attribute values, with a different escape set for each.
 */
#include "platform/browser/core/outer_html.h"

#include "platform/browser/core/tree_builder.h"

namespace zuvo::browser {
namespace {

// Only the direct text children of these elements are written raw; text inside a nested element is
// escaped as usual.
bool IsRawText(std::u16string_view tag) {
  return tag == u"script" || tag == u"style" || tag == u"xmp" || tag == u"noembed" || tag == u"noframes" ||
         tag == u"plaintext" || tag == u"iframe";
}

void AppendUpper(std::u16string& out, std::u16string_view tag) {
  // Only ASCII a to z are changed; every other character, including non-ASCII, passes through
  // unchanged.
  for (char16_t c : tag) out += (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// In attributes '<' and '>' stay literal and '"' becomes &quot;, while in text it is the other way
// round; '&' and U+00A0 are escaped in both.
void AppendEscaped(std::u16string& out, std::u16string_view text, bool attribute) {
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': if (attribute) out += c; else out += u"&lt;"; break;
      case u'>': if (attribute) out += c; else out += u"&gt;"; break;
      case u'"': if (attribute) out += u"&quot;"; else out += c; break;
      case char16_t(0x00A0): out += u"&nbsp;"; break;
      default: out += c;
    }
  }
}

void Serialize(const Node& node, std::u16string& out, bool rawParent) {
  switch (node.type) {
    case NodeType::kText:
      if (rawParent) out += node.data;
      else AppendEscaped(out, node.data, false);
      return;
    case NodeType::kComment:
      out += u"<!--";
      out += node.data;
      out += u"-->";
      return;
    case NodeType::kElement: break;
  }
  // CR LF is written before BODY only when its parent is HTML, which puts HEAD and BODY on
  // separate lines.
  if (node.tag == u"body" && node.parent && node.parent->tag == u"html") out += u"\r\n";
  out += u'<';
  AppendUpper(out, node.tag);
  for (const auto& attribute : node.attributes) {
    out += u' ';
    out += attribute.sourceName;
    // Only emptiness is checked, so an attribute written with an explicit empty value also comes
    // out bare.
    if (!attribute.value.empty()) {
      out += u"=\"";
      AppendEscaped(out, attribute.value, true);
      out += u'"';
    }
  }
  out += u'>';
  // Void elements stop after '>', with no children and no end tag.
  if (IsVoidElement(node.tag)) return;
  bool raw = IsRawText(node.tag);
  for (const auto& child : node.children) Serialize(*child, out, raw);
  out += u"</";
  AppendUpper(out, node.tag);
  out += u'>';
}

}  // namespace

std::u16string OuterHtml(const Node& node) {
  std::u16string out;
  Serialize(node, out, false);
  return out;
}

}  // namespace zuvo::browser
