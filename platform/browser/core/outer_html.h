#pragma once
// documentElement.outerHTML in Internet Explorer's form.
//
// The exact form (the portal-reply reduction of the callers depends on it):
//   <HTML><HEAD>{head content}</HEAD>\r\n<BODY>{body content}</BODY></HTML>
// - tag names upper-case; attribute names as written in the source, values
//   in double quotes with "&" and '"' escaped; an attribute written without a
//   value is written bare;
// - text as received, with "&", "<", ">" escaped and U+00A0 as "&nbsp;";
//   non-ASCII characters raw;
// - script, style and other raw-text content unescaped; comments kept;
// - void elements (BR, IMG, META, ...) have no end tag.
// A bare reply "0" gives "<HTML><HEAD></HEAD>\r\n<BODY>0</BODY></HTML>".
#include <string>

#include "platform/browser/core/dom.h"

namespace zuvo::browser {

std::u16string OuterHtml(const Node& node);
inline std::u16string DocumentOuterHtml(const Document& document) { return OuterHtml(*document.root); }

}  // namespace zuvo::browser
