#pragma once
// URL helpers of the built-in browser: resolution of links against the
// document, local paths, and the form a URL takes on the wire.
#include <string>
#include <string_view>

namespace zuvo::browser {

// "about:blank " and other navigations tolerate surrounding blanks.
std::u16string TrimUrl(std::u16string_view url);
// The scheme in lower case ("http", "javascript", ...); "" for none or for a
// drive letter ("C:\...").
std::u16string UrlScheme(std::u16string_view url);
bool IsJavascriptUrl(std::u16string_view url);
bool IsHttpUrl(std::u16string_view url);
// A local file path ("C:\a\b.htm", "\\server\x", "file:///C:/a/b.htm") as a
// Windows path; "" when the URL is not local.
std::u16string LocalPathFromUrl(std::u16string_view url);

// Resolves href against the document's URL (http(s), file: or a local path).
// URLs with a scheme are returned as they are.
std::u16string ResolveUrl(std::u16string_view base, std::u16string_view href);

// The URL as sent to the server: the fragment dropped, blanks, controls and
// non-ASCII characters percent-encoded as UTF-8 (what a browser does with a
// typed URL). "%" and the other reserved characters stay as they are.
std::u16string EncodeUrlForRequest(std::u16string_view url);

// The last "/"- or "\"-segment without a query ("a.png" of ".../a.png?x").
std::u16string LastPathSegment(std::u16string_view url);

}  // namespace zuvo::browser
