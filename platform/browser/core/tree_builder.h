#pragma once
// Builds the document tree from markup with the repairs browsers make: the
// implied html, head and body, unclosed paragraphs and list items, stray end
// tags, misplaced head elements.
#include <memory>
#include <string_view>

#include "platform/browser/core/dom.h"

namespace zuvo::browser {

std::unique_ptr<Document> ParseHtml(std::u16string_view markup, std::u16string url = {});

// Elements that never have content or an end tag.
bool IsVoidElement(std::u16string_view tag);

}  // namespace zuvo::browser
