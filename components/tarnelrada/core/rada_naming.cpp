/*
 * Turns a source address into what a download needs: a file name from its last path segment, the
 * target and temporary paths, the escaped request address and the address a redirect leads to. The
 * functions are independent and work on UTF-16 views. FileNameFromSourceUrl and ResolveRedirect
 * share PathStart to find where the path begins. TemporaryFileName and IsTemporaryFileName must
 * keep the same "~rada" + 8 hex digits + ".tmp" shape, because the second recognises what the
 * first makes.
 */
#include "components/tarnelrada/core/rada_naming.h"

#include "zuvo/safe_file_name.h"
#include "zuvo/utf.h"

namespace tarnelrada {
namespace {

// Start of the path: just after "scheme://authority", or 0 for a plain path.
std::size_t PathStart(std::u16string_view url) {
  auto scheme = url.find(u"://");
  if (scheme == std::u16string_view::npos) return 0;
  auto slash = url.find(u'/', scheme + 3);
  return slash == std::u16string_view::npos ? url.size() : slash;
}

}  // namespace

std::optional<std::u16string> FileNameFromSourceUrl(std::u16string_view url) {
  // Query and fragment go before the name is sought, so a "/" inside them, as in "a.jpg?x=/b",
  // cannot make "b" the name.
  auto cut = url.find_first_of(u"?#");
  if (cut != std::u16string_view::npos) url = url.substr(0, cut);
  auto pathStart = PathStart(url);
  if (pathStart >= url.size()) return std::nullopt;  // no path at all
  std::u16string_view path = url.substr(pathStart);
  std::u16string name(path.substr(path.rfind(u'/') + 1));
  for (auto& c : name)
    if (zuvo::IsForbiddenInFileName(c)) c = u'_';
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
  if (!zuvo::IsSafeFileName(name)) return std::nullopt;
  return name;
}

std::u16string JoinTargetPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  // A folder that already ends in either separator gets none added, and an empty folder gets none:
  // "C:\Jpgs" + "a.jpg" gives "C:\Jpgs\a.jpg".
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
  path += name;
  return path;
}

std::u16string TemporaryFileName(std::uint32_t token) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string name = u"~rada";
  // Eight nibbles, most significant first, so there are always eight digits: token 0x1F gives
  // "~rada0000001f.tmp".
  for (int shift = 28; shift >= 0; shift -= 4) name += kHex[(token >> shift) & 0xF];
  return name + u".tmp";
}

bool IsTemporaryFileName(std::u16string_view name) {
  // Lowercases ASCII only; the expected heads are lowercase, so the comparison ignores case.
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  auto startsWith = [&](std::u16string_view text, std::u16string_view head) {
    if (text.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
      if (lower(text[i]) != head[i]) return false;
    return true;
  };
  constexpr std::size_t kDigits = 8;
  // Exactly 17 characters: 5 for "~rada", 8 digits and 4 for ".tmp".
  if (name.size() != 5 + kDigits + 4 || !startsWith(name, u"~rada") || !startsWith(name.substr(5 + kDigits), u".tmp"))
    return false;
  for (char16_t c : name.substr(5, kDigits)) {
    const char16_t l = lower(c);
    if (!((l >= u'0' && l <= u'9') || (l >= u'a' && l <= u'f'))) return false;
  }
  return true;
}

std::u16string EscapeUrlForRequest(std::u16string_view url) {
  auto fragment = url.find(u'#');
  if (fragment != std::u16string_view::npos) url = url.substr(0, fragment);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  // Escaping works on UTF-8 bytes, so each byte of a non-ASCII character becomes its own %XX,
  // since no byte of 0x80 or above is kept.
  std::string utf8 = zuvo::Utf16ToUtf8(url);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto b = static_cast<unsigned char>(utf8[i]);
    bool keep = b > 0x20 && b < 0x7F && b != '"' && b != '<' && b != '>' && b != '\\' && b != '^' &&
                b != '`' && b != '{' && b != '}' && b != '|';
    if (b == '%') {  // keep a valid escape, escape a stray "%"
      auto isHex = [](char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); };
      // Two more bytes must follow: "%2F" is kept, while "%" at the end or "%zz" becomes "%25".
      keep = i + 2 < utf8.size() && isHex(utf8[i + 1]) && isHex(utf8[i + 2]);
    }
    if (keep) {
      out += static_cast<char16_t>(b);
    } else {
      out += u'%';
      out += static_cast<char16_t>(kHex[b >> 4]);
      out += static_cast<char16_t>(kHex[b & 0xF]);
    }
  }
  return out;
}

std::u16string ResolveRedirect(std::u16string_view base, std::u16string_view location) {
  // A location containing "://" is returned unchanged.
  if (location.find(u"://") != std::u16string_view::npos) return std::u16string(location);
  auto scheme = base.find(u"://");
  if (scheme == std::u16string_view::npos) return std::u16string(location);
  if (location.starts_with(u"//")) return std::u16string(base.substr(0, scheme + 1)) + std::u16string(location);
  auto pathStart = PathStart(base);
  if (location.starts_with(u"/")) return std::u16string(base.substr(0, pathStart)) + std::u16string(location);
  std::u16string_view path = base.substr(pathStart);
  path = path.substr(0, path.find_first_of(u"?#"));
  auto lastSlash = path.rfind(u'/');
  std::u16string folder(base.substr(0, pathStart));
  folder += lastSlash == std::u16string_view::npos ? std::u16string(u"/") : std::u16string(path.substr(0, lastSlash + 1));
  return folder + std::u16string(location);
}

}  // namespace tarnelrada
