/*
 * Parses and resolves URLs as plain UTF-16 strings, without a general URL parser. UrlScheme is the
 * test the other functions use to tell absolute URLs, file: URLs and drive paths apart. ResolveUrl
 * takes one of two routes: a Windows-path base is joined with backslashes, and any other base with
 * a scheme is split into origin and path. Both routes finish in NormalizePath. LocalPathFromUrl
 * with PercentDecodeUtf8 turns file: URLs back into Windows paths, and EncodeUrlForRequest
 * produces the form sent to the server.
 */
#include "platform/browser/core/url.h"

#include <vector>

#include "zuvo/utf.h"

namespace zuvo::browser {
namespace {

bool IsAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Consecutive %XX escapes are collected as raw bytes and decoded together, so a multibyte UTF-8
// sequence such as "%C3%A9" becomes one character; a "%" not followed by two hex digits is kept as
// it is.
std::u16string PercentDecodeUtf8(std::u16string_view s) {
  std::string bytes;
  std::u16string out;
  auto flush = [&] { if (!bytes.empty()) { out += Utf8ToUtf16(bytes); bytes.clear(); } };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'%' && i + 2 < s.size() && HexDigitValue(s[i + 1]) >= 0 && HexDigitValue(s[i + 2]) >= 0) {
      bytes += char(HexDigitValue(s[i + 1]) * 16 + HexDigitValue(s[i + 2]));
      i += 2;
      continue;
    }
    flush();
    out += s[i];
  }
  flush();
  return out;
}

// Removes "." and ".." segments of a path that starts with "/".
std::u16string NormalizePath(std::u16string_view path) {
  std::vector<std::u16string> segments;
  // Starting at 1 skips the leading "/".
  std::size_t start = 1;
  bool trailingSlash = false;
  while (start <= path.size()) {
    std::size_t end = path.find(u'/', start);
    if (end == std::u16string_view::npos) end = path.size();
    std::u16string segment(path.substr(start, end - start));
    // True when this segment is followed by a final "/"; "." and ".." set it themselves.
    trailingSlash = end < path.size() && end + 1 == path.size();
    // ".." drops the previous segment but never climbs above the root: "/a/b/../c" gives "/a/c",
    // and "/.." gives "/".
    if (segment == u"..") {
      if (!segments.empty()) segments.pop_back();
      trailingSlash = true;
    } else if (segment == u".") {
      trailingSlash = true;
    } else if (!(segment.empty() && end == path.size())) {
      segments.push_back(std::move(segment));
      trailingSlash = false;
    }
    start = end + 1;
  }
  std::u16string out;
  for (const auto& segment : segments) out += u"/" + segment;
  // An empty result becomes the root "/".
  if (out.empty() || trailingSlash) out += u'/';
  return out;
}

}  // namespace

std::u16string TrimUrl(std::u16string_view url) {
  while (!url.empty() && IsBlank(url.front())) url.remove_prefix(1);
  while (!url.empty() && IsBlank(url.back())) url.remove_suffix(1);
  return std::u16string(url);
}

// A scheme is a letter followed by letters, digits, "+", "-" or "."; requiring at least two
// characters before ":" keeps "C:\x" from reading as scheme "c".
std::u16string UrlScheme(std::u16string_view url) {
  std::size_t i = 0;
  while (i < url.size() && (IsAlpha(url[i]) || (i > 0 && ((url[i] >= u'0' && url[i] <= u'9') || url[i] == u'+' ||
                                                           url[i] == u'-' || url[i] == u'.')))) {
    ++i;
  }
  // Also "" when the run reaches the end or stops at anything other than ":".
  if (i < 2 || i >= url.size() || url[i] != u':') return {};
  return AsciiLowered(url.substr(0, i));
}

bool IsJavascriptUrl(std::u16string_view url) { return UrlScheme(TrimUrl(url)) == u"javascript"; }

bool IsHttpUrl(std::u16string_view url) {
  std::u16string scheme = UrlScheme(url);
  return scheme == u"http" || scheme == u"https";
}

std::u16string LocalPathFromUrl(std::u16string_view url) {
  // Checked in order: drive paths with either slash, then UNC paths returned as they are, then
  // file: URLs; anything else gives "".
  if (url.size() >= 3 && IsAlpha(url[0]) && url[1] == u':' && (url[2] == u'\\' || url[2] == u'/')) {
    std::u16string path(url);
    for (auto& c : path) if (c == u'/') c = u'\\';
    return path;
  }
  if (url.size() >= 2 && url[0] == u'\\' && url[1] == u'\\') return std::u16string(url);
  if (UrlScheme(url) != u"file") return {};
  // 5 skips "file:", whose scheme UrlScheme has just matched case-insensitively.
  std::u16string_view rest = url.substr(5);
  std::u16string path;
  if (rest.substr(0, 3) == u"///") {
    path = PercentDecodeUtf8(rest.substr(3));
  } else if (rest.substr(0, 2) == u"//") {
    path = u"\\\\" + PercentDecodeUtf8(rest.substr(2));  // file://server/share
  } else {
    path = PercentDecodeUtf8(rest);
  }
  for (auto& c : path) if (c == u'/') c = u'\\';
  return path;
}

std::u16string ResolveUrl(std::u16string_view base, std::u16string_view hrefIn) {
  // Absolute URLs and drive paths are returned trimmed but otherwise unchanged, before the base is
  // looked at.
  std::u16string href = TrimUrl(hrefIn);
  if (!UrlScheme(href).empty()) return href;
  if (href.size() >= 2 && IsAlpha(href[0]) && href[1] == u':') return href;  // drive path
  // localBase is non-empty only for a base that is not http(s) and is a drive path, UNC path or
  // file: URL.
  std::u16string localBase = IsHttpUrl(base) ? std::u16string() : LocalPathFromUrl(base);
  // Only plain drive or UNC bases take this branch; a file: base is resolved below as a URL with
  // scheme "file".
  if (!localBase.empty() && UrlScheme(base) != u"file") {
    // A plain Windows path: resolve in the file system's own terms.
    std::u16string rel = href;
    for (auto& c : rel) if (c == u'/') c = u'\\';
    // Query and fragment have no meaning for a file path and are dropped.
    std::size_t cut = rel.find_first_of(u"?#");
    if (cut != std::u16string::npos) rel.resize(cut);
    if (rel.empty()) return localBase;
    // A rooted href keeps only the first two characters of the base, the drive or the UNC "\\":
    // base "C:\a\b.htm" with href "/x.htm" gives "C:\x.htm".
    if (rel[0] == u'\\') return localBase.substr(0, 2) + rel;
    std::size_t slash = localBase.rfind(u'\\');
    std::u16string dir = localBase.substr(0, slash + 1);
    std::u16string joined = dir + rel;
    // Fold ".." and "." through the URL path normaliser.
    std::u16string asUrl = joined.substr(2);
    for (auto& c : asUrl) if (c == u'\\') c = u'/';
    std::u16string normal = NormalizePath(asUrl);
    for (auto& c : normal) if (c == u'/') c = u'\\';
    return joined.substr(0, 2) + normal;
  }
  std::u16string scheme = UrlScheme(base);
  // With no base scheme and no local base, the href comes back unresolved.
  if (scheme.empty()) return href;
  std::size_t authorityStart = scheme.size() + 1;
  bool hasAuthority = base.substr(authorityStart, 2) == u"//";
  std::size_t pathStart = hasAuthority ? base.find(u'/', authorityStart + 2) : authorityStart;
  std::u16string origin(base.substr(0, pathStart == std::u16string_view::npos ? base.size() : pathStart));
  std::u16string_view basePath = pathStart == std::u16string_view::npos ? std::u16string_view(u"/") : base.substr(pathStart);
  std::size_t cut = basePath.find_first_of(u"?#");
  std::u16string_view pathOnly = basePath.substr(0, cut);
  // An empty href means the base without its fragment; "#x" replaces the fragment; "?q" keeps the
  // base path but replaces query and fragment; "//host/p" takes the base's scheme.
  if (href.empty()) return std::u16string(base.substr(0, base.find(u'#')));
  if (href.substr(0, 2) == u"//") return scheme + u":" + href;
  if (href[0] == u'#') return std::u16string(base.substr(0, base.find(u'#'))) + href;
  if (href[0] == u'?') return origin + std::u16string(pathOnly) + href;
  std::u16string path;
  std::u16string suffix;
  std::size_t hrefCut = href.find_first_of(u"?#");
  std::u16string hrefPath = href.substr(0, hrefCut);
  if (hrefCut != std::u16string::npos) suffix = href.substr(hrefCut);
  if (!hrefPath.empty() && hrefPath[0] == u'/') {
    path = hrefPath;
  } else {
    // Relative paths join the base directory: base path "/a/b.htm" with href "c/d.htm" gives
    // "/a/c/d.htm"; with no "/" in the base path, npos + 1 is 0 and only the href is kept.
    std::size_t slash = pathOnly.rfind(u'/');
    path = std::u16string(pathOnly.substr(0, slash + 1)) + hrefPath;
  }
  // The path is rooted so NormalizePath, which skips the first character, can take it.
  if (path.empty() || path[0] != u'/') path = u"/" + path;
  return origin + NormalizePath(path) + suffix;
}

std::u16string EncodeUrlForRequest(std::u16string_view url) {
  std::u16string_view withoutFragment = url.substr(0, url.find(u'#'));
  std::string utf8 = Utf16ToUtf8(withoutFragment);
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  // Works on UTF-8 bytes, so each non-ASCII character becomes several escapes ("é" is "%C3%A9");
  // bytes up to 0x20, from 0x7F up, and the quote and angle brackets are escaped, everything else
  // passes through.
  for (unsigned char c : utf8) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>') {
      out += u'%';
      out += char16_t(kHex[c >> 4]);
      out += char16_t(kHex[c & 15]);
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

std::u16string LastPathSegment(std::u16string_view url) {
  std::u16string_view path = url.substr(0, url.find_first_of(u"?#"));
  // Either separator counts, so Windows paths work too; with neither, the whole path is returned.
  std::size_t slash = path.find_last_of(u"/\\");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace zuvo::browser
