#include "setup/payload/setup_file_plan.h"

#include <unordered_map>
#include <unordered_set>

#include "setup/payload/payload_error.h"
#include "zuvo/utf.h"

namespace zuvo::setup {

namespace {

bool IsDeviceName(std::u16string_view name) {
  // Windows drops blanks and dots at the end of the base name, so "nul .txt"
  // and "con..txt" open the device as "nul.txt" does.
  std::u16string base = AsciiLowered(name.substr(0, name.find(u'.')));
  while (!base.empty() && (base.back() == u' ' || base.back() == u'.')) base.pop_back();
  static const char16_t* const kDevices[] = {u"con", u"prn", u"aux", u"nul", u"conin$", u"conout$"};
  for (const char16_t* d : kDevices)
    if (base == d) return true;
  // COM0-9 and LPT0-9, and the superscript digits Windows also maps.
  if (base.size() == 4 && (base.starts_with(u"com") || base.starts_with(u"lpt")) &&
      ((base[3] >= u'0' && base[3] <= u'9') || base[3] == u'\u00B9' || base[3] == u'\u00B2' || base[3] == u'\u00B3'))
    return true;
  return false;
}

}  // namespace

std::u16string SafeFileName(std::u16string_view path) {
  const std::size_t cut = path.find_last_of(u"\\/:");
  const std::u16string_view name = cut == std::u16string_view::npos ? path : path.substr(cut + 1);
  const std::string shown = Utf16ToUtf8(path);
  if (name.empty() || name == u"." || name == u"..")
    throw PayloadError("the payload file \"" + shown + "\" has no usable file name");
  if (name.back() == u'.' || name.back() == u' ')
    throw PayloadError("the payload file name \"" + shown + "\" ends in a dot or blank");
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7F || std::u16string_view(u"<>\"|?*").find(c) != std::u16string_view::npos)
      throw PayloadError("the payload file name \"" + shown + "\" holds a reserved character");
  }
  if (IsDeviceName(name)) throw PayloadError("the payload file name \"" + shown + "\" is a device name");
  return std::u16string(name);
}

std::vector<PlannedSetupFile> PlanSetupFiles(std::span<const SetupFileEntry> entries, std::u16string_view folder,
                                             std::uint64_t* nameProbes) {
  std::vector<PlannedSetupFile> plan;
  plan.reserve(entries.size());
  std::unordered_set<std::u16string> taken;
  // Per id and name, the next suffix to try: entries repeating one id and
  // name go on where the previous one stopped instead of starting over.
  std::unordered_map<std::u16string, std::uint64_t> nextSuffix;
  auto isTaken = [&](const std::u16string& lowered) {
    if (nameProbes) ++*nameProbes;
    return taken.count(lowered) != 0;
  };
  for (const SetupFileEntry& e : entries) {
    const std::u16string name = SafeFileName(e.source);
    std::u16string unique = name;
    if (isTaken(AsciiLowered(unique))) {
      const std::u16string id = Utf8ToUtf16(std::to_string(e.id));
      std::uint64_t& k = nextSuffix[id + u"|" + AsciiLowered(name)];
      do {
        ++k;
        unique = k == 1 ? id + u"_" + name : id + u"_" + Utf8ToUtf16(std::to_string(k)) + u"_" + name;
      } while (isTaken(AsciiLowered(unique)));
    }
    taken.insert(AsciiLowered(unique));
    plan.push_back({e.id, e.source, std::u16string(folder) + unique, e.size});
  }
  return plan;
}

}  // namespace zuvo::setup
