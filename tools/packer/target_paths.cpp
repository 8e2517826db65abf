#include "tools/packer/target_paths.h"

#include <locale.h>
#include <wctype.h>

#include "zuvo/utf.h"

namespace zuvo::pack {

namespace {

bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Splits at "\" and "/" and applies what Windows does to each piece.
void AppendPieces(std::u16string_view text, std::vector<std::u16string>& pieces) {
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(u"\\/", at);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string piece(text.substr(at, end - at));
    at = end + 1;
    if (piece == u"..") {
      if (!pieces.empty()) pieces.pop_back();
      continue;
    }
    while (!piece.empty() && (piece.back() == u'.' || piece.back() == u' ')) piece.pop_back();
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
}

std::u16string Join(const std::vector<std::u16string>& pieces) {
  std::u16string out;
  for (const auto& p : pieces) out += (out.empty() ? u"" : u"\\") + p;
  return out;
}

}  // namespace

std::u16string TypicalEnvironment(std::u16string_view name) {
  // The shortest values a real system has, so a length refused here fails
  // everywhere.
  static const struct {
    const char16_t* name;
    const char16_t* value;
  } kValues[] = {
      {u"PROGRAMFILES", u"C:\\Program Files"},
      {u"WINDIR", u"C:\\Windows"},
      {u"SYSTEMDRIVE", u"C:"},
      {u"APPDATA", u"C:\\Users\\U\\AppData\\Roaming"},
      {u"ALLUSERSPROFILE", u"C:\\ProgramData"},
      {u"TEMP", u"C:\\Users\\U\\AppData\\Local\\Temp"},
      {u"USERPROFILE", u"C:\\Users\\U"},
  };
  for (const auto& v : kValues)
    if (EqualsIgnoreAsciiCase(name, v.name)) return v.value;
  return {};
}

ResolvedFolder ResolveInstallFolder(std::u16string_view folder, std::u16string_view defaultInstallFolder) {
  // The installer's prefix table, in its order; the first prefix that
  // starts the text is replaced (plain text prefixes, not whole pieces).
  static const struct {
    const char16_t* prefix;
    const char16_t* variable;  // nullptr: the default install folder; u"": none (an absolute path)
  } kPrefixes[] = {
      {u"操作系统\\默认安装文件夹", nullptr},
      {u"操作系统\\Program Files", u"PROGRAMFILES"},
      {u"操作系统\\Windows", u"WINDIR"},
      {u"操作系统\\Documents and Settings\\登录用户\\Local Settings\\Application Data", u"APPDATA"},
      {u"操作系统\\Documents and Settings\\All Users", u"ALLUSERSPROFILE"},
      {u"指定安装位置\\", u""},
      {u"操作系统\\Documents and Settings\\登录用户\\Local Settings\\Temp", u"TEMP"},
      {u"操作系统\\Documents and Settings\\登录用户", u"USERPROFILE"},
      {u"操作系统", u"SYSTEMDRIVE"},
  };
  std::u16string root;
  std::u16string_view rest = folder;
  for (const auto& p : kPrefixes) {
    if (!StartsWithIgnoringAsciiCase(folder, p.prefix)) continue;
    rest = folder.substr(std::u16string_view(p.prefix).size());
    // Without a default (the user must choose one) the shortest drive root stands in.
    root = p.variable == nullptr ? (defaultInstallFolder.empty() ? std::u16string(u"C:") : std::u16string(defaultInstallFolder))
                                 : TypicalEnvironment(p.variable);
    break;
  }
  ResolvedFolder out;
  AppendPieces(root, out.pieces);
  AppendPieces(rest, out.pieces);
  out.typical = Join(out.pieces);
  out.key = WindowsUpper(out.typical);
  return out;
}

std::u16string WindowsUpper(std::u16string_view text) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no case beyond the BMP in Windows' table
    if (c < 0x80 || !utf8) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
      continue;
    }
    const wint_t up = towupper_l(static_cast<wint_t>(c), utf8);
    if (up <= 0xFFFF) c = static_cast<char16_t>(up);
  }
  return out;
}

}  // namespace zuvo::pack
