/*
 * Maps the script's virtual folder paths to real ones and checks targets. ExpandPath tries the
 * prefix table, then two broader fallback prefixes, and builds the result with JoinPath from
 * environment values read through the given lookup. The other helpers split, trim and test paths
 * and names as text only.
 */
#include "setup/install/install_paths.h"

#include "zuvo/utf.h"

namespace zuvo::setup {
namespace {

// A table entry: installFolder puts the rest under the chosen install folder; otherwise a
// non-empty variable names the environment value put in front.
struct VirtualFolder {
  std::u16string_view prefix;
  std::u16string_view variable;  // empty: the install folder, or nothing for 指定安装位置
  bool installFolder = false;
};

// Tried in this order; the first prefix at the start of the path wins.
constexpr VirtualFolder kVirtualFolders[] = {
    {u"操作系统\\默认安装文件夹", u"", true},
    {u"操作系统\\Program Files", u"PROGRAMFILES"},
    {u"操作系统\\Windows", u"WINDIR"},
    {u"操作系统\\Documents and Settings\\登录用户\\Local Settings\\Application Data", u"APPDATA"},
    {u"操作系统\\Documents and Settings\\All Users", u"ALLUSERSPROFILE"},
    {u"指定安装位置\\", u""},
    {u"操作系统\\Documents and Settings\\登录用户\\Local Settings\\Temp", u"TEMP"},
};
// Tried only after the table, so the longer Local Settings entries take their own variables first;
// any other path under this prefix goes under USERPROFILE.
constexpr std::u16string_view kUserProfilePrefix = u"操作系统\\Documents and Settings\\登录用户";
// The broadest fallback, tried last: any remaining 操作系统 path goes under SYSTEMDRIVE.
constexpr std::u16string_view kSystemPrefix = u"操作系统";

}  // namespace

std::vector<std::u16string> SplitPathPieces(std::u16string_view path) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) pieces.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

bool StartsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::u16string JoinPath(std::u16string_view base, std::u16string_view rest) {
  std::u16string out(base);
  if (rest.empty()) {
    while (!out.empty() && out.back() == u'\\') out.pop_back();
    return out;
  }
  while (!out.empty() && out.back() == u'\\') out.pop_back();
  if (rest.front() != u'\\') out.push_back(u'\\');
  out.append(rest);
  return out;
}

std::u16string ExpandPath(std::u16string_view path, std::u16string_view installFolder, const EnvLookup& env) {
  for (const VirtualFolder& v : kVirtualFolders) {
    if (!StartsWithIgnoreCase(path, v.prefix)) continue;
    const std::u16string_view rest = path.substr(v.prefix.size());
    if (v.installFolder) return JoinPath(installFolder, rest);
    if (v.variable.empty()) return std::u16string(rest);
    return JoinPath(env(v.variable), rest);
  }
  if (StartsWithIgnoreCase(path, kUserProfilePrefix))
    return JoinPath(env(u"USERPROFILE"), path.substr(kUserProfilePrefix.size()));
  if (StartsWithIgnoreCase(path, kSystemPrefix)) return JoinPath(env(u"SYSTEMDRIVE"), path.substr(kSystemPrefix.size()));
  return std::u16string(path);
}

bool IsAbsoluteTarget(std::u16string_view p) {
  const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  if (p.size() >= 3 && letter(p[0]) && p[1] == u':' && p[2] == u'\\') return true;
  if (p.size() < 5 || p[0] != u'\\' || p[1] != u'\\') return false;
  const std::size_t serverEnd = p.find(u'\\', 2);
  if (serverEnd == std::u16string_view::npos || serverEnd == 2) return false;
  const std::size_t shareEnd = p.find(u'\\', serverEnd + 1);
  return (shareEnd == std::u16string_view::npos ? p.size() : shareEnd) > serverEnd + 1;
}

std::u16string NormalizeInstallFolder(std::u16string_view folder) {
  std::u16string out(folder);
  while (out.size() > 1 && out.back() == u'\\' && !(out.size() == 3 && out[1] == u':')) out.pop_back();
  return out;
}

std::u16string FolderOfPath(std::u16string_view path) {
  const std::size_t cut = path.rfind(u'\\');
  return cut == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, cut));
}

std::u16string FileNameOfPath(std::u16string_view path) {
  const std::size_t cut = path.rfind(u'\\');
  return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

bool IsSafeItemName(std::u16string_view name) {
  // ".." anywhere is refused, so "a..b" fails as well as a parent step.
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos) return false;
  if (name.back() == u'.' || name.back() == u' ') return false;
  for (char16_t c : name)
    if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
  return true;
}

}  // namespace zuvo::setup
