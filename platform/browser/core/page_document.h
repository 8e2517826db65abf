#pragma once
// Turns a reply (bytes and content type) into the document the browser
// shows: HTML parsed by its declared charset, plain text as <PRE>, an image
// alone, and the built-in error page of a failed navigation.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser/core/dom.h"

namespace zuvo::browser {

enum class ReplyKind { kHtml, kPlainText, kImage };

// From the Content-Type, else from the URL's extension (local files).
ReplyKind ClassifyReply(std::string_view contentType, std::u16string_view url);

std::unique_ptr<Document> BuildDocument(std::string_view bytes, std::string_view contentType, std::u16string url);
// The page shown after a failed navigation. Its text, reduced the way the
// product's pages reduce replies, is well over 1000 characters, as the
// platform's error pages are (callers tell failures by that length).
std::unique_ptr<Document> BuildErrorDocument(std::u16string url, int statusCode);
std::unique_ptr<Document> BuildBlankDocument(std::u16string url);

// href as the `href` property gives it: javascript: and other scheme URLs as
// written, relative ones resolved against the document's URL.
std::u16string HrefProperty(const Node& element, const std::u16string& documentUrl);

struct LinkRef {
  const Node* element = nullptr;
  std::u16string href;    // HrefProperty
  std::u16string target;  // target attribute, "" when none
  std::u16string text;    // collapsed text content
};
// Anchors with an href, in document order.
std::vector<LinkRef> CollectLinks(const Document& document);
// First-level <frame> and <iframe> elements, in document order.
std::vector<const Node*> CollectFrames(const Document& document);

}  // namespace zuvo::browser
