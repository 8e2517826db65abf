#pragma once
// Character references (&amp; &#20013; &#x4E2D;) as browsers decode them.
#include <string>
#include <string_view>

namespace zuvo::browser {

// inAttribute: a named reference without ";" followed by an alphanumeric or
// "=" stays literal there (so query strings like "?a=1&copy=2" survive).
std::u16string DecodeEntities(std::u16string_view text, bool inAttribute);

}  // namespace zuvo::browser
